// The FTP Profiles page: the site profiles edited on a working copy that replaces the settings' list on
// OK. Saved passwords are never shown; a newly typed one goes to the secret store on OK.
#pragma once

#include "options/pages/OptionPage.h"

#include "core/settings/SettingsFtp.h"

#include <QIcon>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class CPathLineEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

class COptionPageFtpProfile : public OptionPage {
public:
    static constexpr int kTreeId = 1460;
    static constexpr int kNewId = 1056;
    static constexpr int kDeleteId = 1057;
    static constexpr int kLabelId = 1284;
    static constexpr int kAddressId = 1136;
    static constexpr int kPortId = 1144;
    static constexpr int kProtocolId = 1114;
    static constexpr int kUserId = 1150;
    static constexpr int kPasswordId = 1143;
    static constexpr int kKeyFileId = 1138;
    static constexpr int kBrowseKeyId = 1054;
    static constexpr int kActiveId = 1281;
    static constexpr int kPassiveId = 1282;
    static constexpr int kUtf8Id = 1283;
    static constexpr int kSavePasswordId = 1285;
    static constexpr int kRootDirId = 1286;
    static constexpr int kCacheRootId = 1142;
    static constexpr int kBrowseCacheId = 1046;
    // A CA file trusted besides the system's roots (FTPES, FTPS) and the known-hosts file (SFTP).
    static constexpr int kCaFileId = 1287;
    static constexpr int kBrowseCaFileId = 1288;
    static constexpr int kKnownHostsId = 1289;
    static constexpr int kBrowseKnownHostsId = 1290;

    // Saves a password for a profile, leaving the reference in it; false with the reason.
    using PasswordSaver = std::function<bool(FTPSiteInfo& site, const QString& password, QString& error)>;
    // Removes a profile's saved password and its reference; false with the reason.
    using PasswordRemover = std::function<bool(FTPSiteInfo& site, QString& error)>;

    COptionPageFtpProfile();

    // A typed cache folder is a full path to a folder, or to nothing yet (made when a site first needs it).
    bool Validate() override;
    void Apply() override;
    void Cancel() override {}

    void NewSite();
    void DeleteSite();
    // The default port of a protocol: 21 for FTP and FTPES, 990 for FTPS, 22 for SFTP.
    static int DefaultPort(int protocol);

    // Replaces the secret store for the lifetime of the scope; without a remover nothing is removed.
    class SaverScope {
    public:
        explicit SaverScope(PasswordSaver saver, PasswordRemover remover = nullptr);
        ~SaverScope();
        SaverScope(const SaverScope&) = delete;
        SaverScope& operator=(const SaverScope&) = delete;

    private:
        PasswordSaver m_previous;
        PasswordRemover m_previousRemover;
    };

protected:
    void CreateControls(QWidget* page) override;
    void Load() override;

private:
    // A profile of the working copy and the password typed for it on this page, if any.
    struct Site {
        FTPSiteInfo info;
        std::optional<QString> newPassword;
    };

    void FillSiteTree();
    void ResetFields();
    void ShowSite();
    void StoreSite(Site* site);
    Site* SiteOf(const QTreeWidgetItem* item);
    Site* GetSelectedSite();
    void ChangeProtocol(int protocol);
    void EnableForProtocol(int protocol);
    QIcon IconFor(int protocol) const;

    QTreeWidget* m_tree = nullptr;
    QPushButton* m_delete = nullptr;
    QLineEdit* m_label = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_port = nullptr;
    QComboBox* m_protocol = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    CPathLineEdit* m_keyFile = nullptr;
    QPushButton* m_browseKey = nullptr;
    CPathLineEdit* m_caFile = nullptr;
    QPushButton* m_browseCaFile = nullptr;
    CPathLineEdit* m_knownHosts = nullptr;
    QPushButton* m_browseKnownHosts = nullptr;
    QRadioButton* m_active = nullptr;
    QRadioButton* m_passive = nullptr;
    QCheckBox* m_utf8 = nullptr;
    QCheckBox* m_savePassword = nullptr;
    QLineEdit* m_rootDir = nullptr;
    CPathLineEdit* m_cacheRoot = nullptr;
    QIcon m_plainIcon;
    QIcon m_secureIcon;
    std::vector<Site> m_sites;
    // Profiles deleted on the page: their saved passwords go at OK.
    std::vector<FTPSiteInfo> m_deleted;
    bool m_showing = false;
};
