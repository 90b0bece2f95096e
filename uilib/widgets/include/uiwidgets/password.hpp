// The library password: kept in the settings store only as a salted one-way hash
// (PBKDF2-HMAC-SHA256), so that it cannot be read back from the store.
//
// Settings under the program key + "VORM\Library":
//   "Password"         the library password: the hash form, or the older stored form (the
//                      upper-case password with every byte raised by one), which is still
//                      accepted when checking;
//   "InitialPassword"  the installation's initial password, which applies while "Password" does
//                      not exist (hash form only; there is no built-in value, and without it no
//                      entry opens the lock until a password is set);
//   "MasterPassword"   a password that opens the lock whatever is stored (hash form only; none
//                      applies when it is not set).
// Passwords are compared in upper case with blanks removed from both ends, so they are
// case-insensitive. While none of the three is stored, the password dialog takes the first
// password given, after a confirmation, as the library password.
#pragma once
#include <string>

namespace uilib {

inline constexpr const char* kLibraryPasswordKey = "VORM\\Library";

// PBKDF2 with HMAC-SHA256 (RFC 8018): the derived key of dk_len bytes.
std::string Pbkdf2Sha256(const std::string& password, const std::string& salt, int iterations,
                         std::size_t dk_len);

// The stored form of a password: "PBKDF2-SHA256$<iterations>$<salt, base64>$<key, base64>",
// with a fresh random salt.
std::string HashPassword(const std::string& password);

// True when the entry matches the stored text: the hash form, or (when old_form_allowed) the
// older form lowered byte by byte. A malformed hash form matches nothing. Comparisons take a
// time that does not depend on where the texts differ.
bool PasswordMatches(const std::string& entry, const std::string& stored, bool old_form_allowed);

// The form in which the dialog compares an entry: ToUpper(Trimmed(text)).
std::string NormalisedPassword(const std::string& text);

// The library password check: the master password, else the stored password, else the
// installation's initial one.
bool CheckLibraryPassword(const std::string& text);
// True when any of the three is stored: no first password may then be set.
bool LibraryPasswordStored();
// Stores the normalised password in its hash form; 0 or the settings store's error code.
int SetLibraryPassword(const std::string& text);

}  // namespace uilib
