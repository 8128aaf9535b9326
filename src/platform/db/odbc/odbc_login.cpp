/*
 * Builds the login for a connection string typed on a command line: a string that carries its own
 * password is refused, and the password then comes from a named file, else from the environment
 * variable, else stays empty so that the DSN supplies it. readPasswordFile checks the file with
 * stat before it opens it: it must be a regular file, owned by the effective user, with no
 * permission bits for group or others. Every failure is a DatabaseError with errors::kConnect.
 */
#include "platform/db/odbc/odbc_login.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/db/error.h"

namespace db {

std::string readPasswordFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    throw DatabaseError(errors::kConnect, "cannot read the password file " + path + ": " + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) throw DatabaseError(errors::kConnect, "the password file " + path + " is not a regular file");
  // The owner is compared with the effective user id.
  if (st.st_uid != ::geteuid())
    throw DatabaseError(errors::kConnect, "the password file " + path +
                                              " belongs to another user: it must be yours and readable only by you");
  // Any group or other bit fails, even execute: mode 0640 fails, while 0600 and 0400 pass.
  if (st.st_mode & (S_IRWXG | S_IRWXO))
    throw DatabaseError(errors::kConnect, "the password file " + path +
                                              " may be read or changed by others: make it readable only by you "
                                              "(chmod 600 " + path + ")");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DatabaseError(errors::kConnect, "cannot read the password file " + path + ": " + std::strerror(errno));
  std::string password;
  std::getline(in, password);
  // A file saved with CRLF line ends leaves '\r' after getline, so "secret\r\n" would otherwise
  // yield "secret\r".
  if (!password.empty() && password.back() == '\r') password.pop_back();
  if (password.empty()) throw DatabaseError(errors::kConnect, "the password file " + path + " is empty");
  return password;
}

OdbcLogin commandLineLogin(const std::string& connectionString, const std::string& passwordFile) {
  // The refusal comes before any password source is read, and it quotes only the redacted string.
  if (connectionStringHasPassword(connectionString))
    throw DatabaseError(errors::kConnect,
                        "the connection string \"" + redactConnectionString(connectionString) +
                            "\" carries a password, which every user of this machine could read: put it in the "
                            "DSN, in " + kPasswordVariable + " or in a file only you can read (--odbc-password-file)");
  OdbcLogin login;
  login.connectionString = connectionString;
  if (!passwordFile.empty()) {
    login.password = readPasswordFile(passwordFile);
  } else if (const char* fromEnvironment = std::getenv(kPasswordVariable); fromEnvironment && *fromEnvironment) {
    login.password = fromEnvironment;
  }
  return login;
}

}  // namespace db
