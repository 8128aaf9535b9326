# Turns demo/schema.sql into a C++ source holding the text, so the generator needs no file at run time.
file(READ ${IN} SCHEMA_TEXT)
file(WRITE ${OUT} "// Generated from demo/schema.sql; do not edit.\n#include <string_view>\nnamespace demo {\nextern const std::string_view kSchemaSql;\nconst std::string_view kSchemaSql = R\"velquist_schema(${SCHEMA_TEXT})velquist_schema\";\n}\n")
