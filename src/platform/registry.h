#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// The registry of the workstation. Here the key of the ODBC data source
// ("SOFTWARE\ODBC\ODBC.INI\<name>") is the data source's own entry in the
// odbc.ini in use (unixODBC's profile functions, so $ODBCINI is honoured);
// every other key lives in registry.ini in the program folder, written in the
// syntax of a .reg export:
//
//   [HKEY_LOCAL_MACHINE\Software\Clients\Mail]
//   @="Outlook"
//   "Count"=dword:00000005
//   "Flag"=hex:ff,ff
enum class RegRoot { ClassesRoot, CurrentUser, LocalMachine, Users };
enum class RegType { String, Binary, DWord };

struct RegValue {
    RegType type = RegType::String;
    QString text;     // String
    QByteArray bytes; // Binary; DWord as four bytes, little-endian
};

// Windows error codes the service returns.
inline constexpr long kRegOk = 0;
inline constexpr long kRegNotFound = 2;     // key or value missing
inline constexpr long kRegAccessDenied = 5; // the store cannot be written

class RegistryService {
  public:
    virtual ~RegistryService() = default;
    // Reads a value; an empty name is the key's default value.
    virtual long queryValue(RegRoot root, const QString& subKey, const QString& name, RegValue& out) = 0;
    // Writes a value into an existing key (the key is not created).
    virtual long setValue(RegRoot root, const QString& subKey, const QString& name,
                          const RegValue& value) = 0;
    // Creates the key when it does not exist; kRegOk when it exists afterwards.
    // The data source's key is never created: it exists when the data source does.
    virtual long createKey(RegRoot root, const QString& subKey) = 0;
};

RegistryService& registryService();
// Replace the service (tests); nullptr restores the production one.
void setRegistryService(RegistryService* service);

// The value as text: a DWORD in decimal with at least three digits (5 gives
// "005"), a string up to its first NUL, binary data as its bytes; "" when the
// key or the value cannot be read or is larger than 2048 bytes.
QString valoreRegistro(RegRoot root, const QString& subKey, const QString& valueName);

// Writes a value of kind "S" (string), "B" (boolean, two bytes FF FF or
// 00 00) or "D" (a 16-bit integer widened with its sign to a DWORD); the kind
// letter in either case. Returns 0 when written, the registry's error code
// when it could not be, 99 for another kind letter or a value that does not
// convert to the kind.
long scriviValoreRegistro(RegRoot root, const QString& subKey, const QString& valueName, const QString& kind,
                          const QVariant& value);
