#pragma once
// Where the password of a server connection comes from when the connection string is typed on
// a command line (where every user of the machine can read it in the process list): the DSN
// itself, the environment variable VELQUIST_ODBC_PASSWORD, or a file only its owner can read.
#include <string>

#include "platform/db/odbc/odbc_connection.h"

namespace db {

// The environment variable that may hold the password.
inline constexpr const char* kPasswordVariable = "VELQUIST_ODBC_PASSWORD";

// The password in `path`: its first line without the line end. Fails, naming the file and what
// to do, when it is missing, not a regular file, owned by another user, or readable or writable
// by group or others. The password itself is never part of a message.
std::string readPasswordFile(const std::string& path);

// The login for a connection string from a command line. The password comes from
// `passwordFile` when one is named, else from VELQUIST_ODBC_PASSWORD when that is set and not
// empty, else from the DSN (none is added). A connection string that carries a PWD or Password
// itself is refused: the message says where the password goes instead.
OdbcLogin commandLineLogin(const std::string& connectionString, const std::string& passwordFile);

}  // namespace db
