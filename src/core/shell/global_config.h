#pragma once

#include <QString>

namespace quarin {

// Letterhead for reports: the first `firma` row when its `Drucken` is set.
struct CompanyPrintData {
    QString Name1, Name2, Strasse, Plz, Ort, Tel, Fax, Email, LogoFile;
};

// The process-wide configuration record, filled during start-up and read
// everywhere. Folder values end with the platform separator unless noted.
struct GlobalConfig {
    QString ProgramVersion = QStringLiteral("1.9,025");
    QString ProgramFolder;
    QString TempFolder;  // no trailing separator
    QString DocumentsFolder;
    QString ProgramFilesFolder;
    QString AppDataFolder;
    QString DataFolder;
    QString DatabaseFileName = QStringLiteral("QUARIN18.ABS");
    QString SystemFolder;  // no trailing separator
    QString PicturesFolder;
    QString ImportBackupFolder;
    QString MainDatabasePath;
    QString SystemDatabasePath;
    QString LanguageDatabasePath;

    int ProgramMode = 1;  // 1 normal, 2 service, 3 development
    bool ShowTransferLog = false;
    bool StartCustomerGiven = false;
    QString StartCustomerNr;
    QString StartInstallationNr;
    QString StartFile;

    QString LanguageCode = QStringLiteral("DE");
    int LanguageIndex = 0;
    bool LanguageIsGerman = true;
    bool TD6Edition = false;
    QString UpdateChannel = QStringLiteral("ZEL");

    bool DatabaseUnavailable = false;
    bool StartDone = false;
    QString CurrentUser;

    bool CustomerNumbersNumeric = true;
    int CustomerNumberDigits = 7;
    int InstallationNumberDigits = 2;
    bool TakeCustomerAddress = true;
    QString CloudExportFolder;
    QString CloudImportFolder;

    CompanyPrintData CompanyPrint;
};

// The one instance for the process.
GlobalConfig& Config();

}  // namespace quarin
