// The FTP Profiles page.
#include "options/pages/OptionPageFtpProfile.h"

#include "FtpExplorer/sites/SitePasswords.h"
#include "controls/IconButton.h"
#include "controls/PathLineEdit.h"
#include "controls/filedialogs/FileDialog.h"
#include "core/ids/MessageKinds.h"
#include "core/ids/OptionsPageIds.h"
#include "core/settings/AppSettings.h"
#include "core/util/Log.h"
#include "options/pages/PageInteraction.h"
#include "platform/FileNameBytes.h"
#include "platform/PathStatus.h"
#include "platform/Win32xx/WndBase.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// Edits the FTP profiles on copies in m_sites; the settings change only in Apply. Each tree item
// carries the index of its Site, and the boxes hold just the selected one, so StoreSite must copy
// them back before the selection moves and ShowSite fill them after. Code that changes the tree
// with its signals blocked has to make these calls itself. m_showing separates the page's own
// changes to the protocol box from the user's. Typed passwords wait beside their profile until
// Apply hands them to the replaceable saver, then drops the references no remaining profile uses.
constexpr qsizetype kMaxItemText = 80;
// The position of SFTP in the protocol box, which is also the number kept in
// FTPSiteInfo::protocol.
constexpr int kSftp = 3;

// Hands out the one saver shared by every page by reference, so SaverScope can swap it in place
// and Apply calls whatever is installed at that moment.
COptionPageFtpProfile::PasswordSaver& Saver()
{
    static COptionPageFtpProfile::PasswordSaver saver = &SitePasswords::Save;
    return saver;
}

COptionPageFtpProfile::PasswordRemover& Remover()
{
    static COptionPageFtpProfile::PasswordRemover remover = &SitePasswords::Remove;
    return remover;
}

// A failed removal is only logged, so Apply carries on with the remaining profiles. The profile is
// not const because the remover also takes the reference out of it.
void RemoveSavedPassword(FTPSiteInfo& info)
{
    QString error;
    if (!Remover()(info, error))
        LogW(1, "[FTP] The saved password of %ls was not removed: %ls", qUtf16Printable(info.label), qUtf16Printable(error));
}

} // namespace

COptionPageFtpProfile::SaverScope::SaverScope(PasswordSaver saver, PasswordRemover remover)
    : m_previous(std::exchange(Saver(), std::move(saver))),
      m_previousRemover(std::exchange(Remover(), remover ? std::move(remover) : [](FTPSiteInfo&, QString&) { return true; }))
{
}

// Puts back what the constructor found. Nested scopes must therefore end in reverse order of
// creation, or an outer saver would be restored over by an inner scope's older one.
COptionPageFtpProfile::SaverScope::~SaverScope()
{
    Saver() = std::move(m_previous);
    Remover() = std::move(m_previousRemover);
}

COptionPageFtpProfile::COptionPageFtpProfile() : OptionPage("FTP Profiles", {OptionsPageFtpProfiles, 0, 12}) {}

// FTPES (1) takes the default branch because explicit TLS starts on the ordinary FTP port and is
// then upgraded. A number outside the list gets 21 as well.
int COptionPageFtpProfile::DefaultPort(int protocol)
{
    switch (protocol) {
    case 2: return 990;
    case kSftp: return 22;
    default: return 21;
    }
}

// Builds the controls first and connects them last, so filling the protocol box here does not
// reach ChangeProtocol. The connections use the page as context and end with it.
void COptionPageFtpProfile::CreateControls(QWidget* page)
{
    m_plainIcon = QApplication::style()->standardIcon(QStyle::SP_DriveNetIcon);
    m_secureIcon = QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton);
    const auto child = [](auto* control, int id) {
        Win32xx::SetDlgCtrlID(control, id);
        return control;
    };
    const auto edit = [&](QWidget* parent, int id) { return child(new QLineEdit(parent), id); };
    const auto pathEdit = [&](QWidget* parent, int id) { return child(new CPathLineEdit(parent), id); };
    const auto button = [&](QWidget* parent, int id, const char* text) {
        return child(new QPushButton(QString::fromLatin1(text), parent), id);
    };
    const auto withButton = [](QWidget* field, QWidget* b) {
        auto* line = new QHBoxLayout;
        line->addWidget(field, 1);
        line->addWidget(b);
        return line;
    };

    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    m_tree = child(new QTreeWidget(page), kTreeId);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    left->addWidget(m_tree, 1);
    auto* siteButtons = new QHBoxLayout;
    auto* newSite = CIconButton::Create(page, kNewId, QStringLiteral("New"), ButtonIcon::kAdd);
    m_delete = CIconButton::Create(page, kDeleteId, QStringLiteral("Delete"), ButtonIcon::kDelete);
    siteButtons->addWidget(newSite);
    siteButtons->addWidget(m_delete);
    left->addLayout(siteButtons);
    top->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    auto* host = new QGroupBox(QStringLiteral("Host"), page);
    auto* hostForm = new QFormLayout(host);
    m_label = edit(host, kLabelId);
    hostForm->addRow(QStringLiteral("Label:"), m_label);
    m_address = edit(host, kAddressId);
    hostForm->addRow(QStringLiteral("Address:"), m_address);
    m_port = edit(host, kPortId);
    // The validator lets the box be empty while typing, so StoreSite still has to check the
    // number.
    m_port->setValidator(new QIntValidator(0, 65535, m_port));
    hostForm->addRow(QStringLiteral("Port:"), m_port);
    m_protocol = child(new QComboBox(host), kProtocolId);
    // The order is the stored format: the index of an entry is written to the profile as its
    // protocol. Inserting an entry would shift the meaning of saved profiles and of the numbers
    // tested in DefaultPort, EnableForProtocol and IconFor.
    m_protocol->addItems({QStringLiteral("FTP (No Encryption)"), QStringLiteral("FTPES (FTP over Explicit TLS)"),
                          QStringLiteral("FTPS (FTP over Implicit TLS)"), QStringLiteral("SFTP")});
    hostForm->addRow(QStringLiteral("Protocol:"), m_protocol);
    right->addWidget(host);

    auto* auth = new QGroupBox(QStringLiteral("Authentication"), page);
    auto* authForm = new QFormLayout(auth);
    m_user = edit(auth, kUserId);
    authForm->addRow(QStringLiteral("Username:"), m_user);
    m_password = edit(auth, kPasswordId);
    m_password->setEchoMode(QLineEdit::Password);
    authForm->addRow(QStringLiteral("Password:"), m_password);
    m_keyFile = pathEdit(auth, kKeyFileId);
    // The key is set through the browse button alone, which is why this box is missing from the
    // typed fields connected below.
    m_keyFile->setReadOnly(true);
    m_browseKey = button(auth, kBrowseKeyId, "...");
    authForm->addRow(QStringLiteral("Private Key:"), withButton(m_keyFile, m_browseKey));
    m_caFile = pathEdit(auth, kCaFileId);
    m_browseCaFile = button(auth, kBrowseCaFileId, "...");
    authForm->addRow(QStringLiteral("CA File:"), withButton(m_caFile, m_browseCaFile));
    m_knownHosts = pathEdit(auth, kKnownHostsId);
    m_knownHosts->setPlaceholderText(QStringLiteral("~/.ssh/known_hosts"));
    m_browseKnownHosts = button(auth, kBrowseKnownHostsId, "...");
    authForm->addRow(QStringLiteral("Known Hosts:"), withButton(m_knownHosts, m_browseKnownHosts));
    right->addWidget(auth);

    auto* advanced = new QGroupBox(QStringLiteral("Advanced"), page);
    auto* advancedForm = new QFormLayout(advanced);
    auto* modes = new QHBoxLayout;
    m_active = child(new QRadioButton(QStringLiteral("Active"), advanced), kActiveId);
    m_passive = child(new QRadioButton(QStringLiteral("Passive"), advanced), kPassiveId);
    modes->addWidget(m_active);
    modes->addWidget(m_passive);
    modes->addStretch(1);
    advancedForm->addRow(QStringLiteral("Connection Mode:"), modes);
    m_utf8 = child(new QCheckBox(QStringLiteral("Use UTF8 to display file name"), advanced), kUtf8Id);
    advancedForm->addRow(m_utf8);
    m_savePassword = child(new QCheckBox(QStringLiteral("Save authentication password"), advanced), kSavePasswordId);
    advancedForm->addRow(m_savePassword);
    m_rootDir = edit(advanced, kRootDirId);
    advancedForm->addRow(QStringLiteral("Root Directory:"), m_rootDir);
    right->addWidget(advanced);
    right->addStretch(1);
    top->addLayout(right, 2);
    layout->addLayout(top, 1);

    auto* global = new QGroupBox(QStringLiteral("Global"), page);
    auto* globalForm = new QFormLayout(global);
    // Typed or chosen: a folder whose name is not UTF-8 is typed with "\xHH" for its stray bytes.
    m_cacheRoot = child(new CPathLineEdit(global), kCacheRootId);
    auto* browseCache = button(global, kBrowseCacheId, "...");
    globalForm->addRow(QStringLiteral("Local cache path:"), withButton(m_cacheRoot, browseCache));
    layout->addWidget(global);

    // textEdited and clicked fire for the user's input but not for setText or setChecked, so
    // showing another profile does not mark the page as changed.
    const std::initializer_list<QLineEdit*> typedFields{m_address, m_port, m_user, m_password, m_rootDir, m_caFile, m_knownHosts};
    for (QLineEdit* box : typedFields)
        QObject::connect(box, &QLineEdit::textEdited, page, [this] { MarkChanged(); });
    for (QAbstractButton* box : std::initializer_list<QAbstractButton*>{m_active, m_passive, m_utf8, m_savePassword})
        QObject::connect(box, &QAbstractButton::clicked, page, [this] { MarkChanged(); });
    // Keeps the tree in step while the label is typed. Only the tree text is cut to 80 characters;
    // StoreSite later takes the full label from the box.
    QObject::connect(m_label, &QLineEdit::textEdited, page, [this](const QString& text) {
        if (QTreeWidgetItem* item = m_tree->currentItem())
            item->setText(0, text.left(kMaxItemText));
        MarkChanged();
    });
    // Unlike textEdited, this signal also fires when the code sets the index, so m_showing has to
    // filter out the calls from ResetFields and ShowSite.
    QObject::connect(m_protocol, &QComboBox::currentIndexChanged, page, [this](int protocol) {
        if (!m_showing && protocol >= 0)
            ChangeProtocol(protocol);
    });
    // The tree already reports the new item as current here, while the boxes still show the old
    // profile. They must be stored under the previous item, and before ShowSite overwrites them.
    QObject::connect(m_tree, &QTreeWidget::currentItemChanged, page, [this](QTreeWidgetItem*, QTreeWidgetItem* previous) {
        if (previous != nullptr)
            StoreSite(SiteOf(previous));
        ShowSite();
    });
    QObject::connect(newSite, &QPushButton::clicked, page, [this] { NewSite(); });
    QObject::connect(m_delete, &QPushButton::clicked, page, [this] { DeleteSite(); });
    QObject::connect(m_browseKey, &QPushButton::clicked, page, [this] {
        const QString path = PageInteraction::ChooseFile(Widget(), PageInteraction::FileMode::Open,
                                                         QDir::home().filePath(QStringLiteral(".ssh")),
                                                         QStringLiteral("All files (*)"));
        // A cancelled dialog gives an empty path and leaves the box and the changed mark alone.
        if (!path.isEmpty() && GetSelectedSite() != nullptr) {
            m_keyFile->SetPath(path);
            MarkChanged();
        }
    });
    // Both choosers work alike: they open in the folder of the file now named, so /etc/ssl/ca.pem
    // opens /etc/ssl, or in the home folder when the box is empty. Each handler captures its own
    // copy of the box pointer, since the loop variable is gone when the button is clicked.
    for (auto [box, chooser] : {std::pair{m_caFile, m_browseCaFile}, std::pair{m_knownHosts, m_browseKnownHosts}}) {
        QObject::connect(chooser, &QPushButton::clicked, page, [this, box = box] {
            const QString start = box->Path().isEmpty() ? QDir::homePath() : QFileInfo(box->Path()).absolutePath();
            const QString path = PageInteraction::ChooseFile(Widget(), PageInteraction::FileMode::Open, start,
                                                             QStringLiteral("All files (*)"));
            if (!path.isEmpty() && GetSelectedSite() != nullptr) {
                box->SetPath(path);
                MarkChanged();
            }
        });
    }
    // The cache path belongs to no profile, so it takes no part in StoreSite and stays usable when
    // the list is empty.
    QObject::connect(m_cacheRoot, &QLineEdit::textEdited, page, [this] { MarkChanged(); });
    QObject::connect(browseCache, &QPushButton::clicked, page, [this] {
        const QString folder = CFileDialog::BrowseForFolder(Widget(), m_cacheRoot->Path());
        if (!folder.isEmpty()) {
            m_cacheRoot->SetPath(folder);
            MarkChanged();
        }
    });
}

// Starts a fresh working copy: no typed passwords and no pending deletions. The profiles are
// copied, so edits do not touch the settings before Apply.
void COptionPageFtpProfile::Load()
{
    m_sites.clear();
    m_deleted.clear();
    for (const FTPSiteInfo& info : Settings->ftp.profiles)
        m_sites.push_back({info, std::nullopt});
    // ResetFields leaves these two alone and ShowSite fills them only when a profile is selected,
    // so with an empty list this is what clears them.
    m_savePassword->setChecked(false);
    m_rootDir->clear();
    ResetFields();
    FillSiteTree();
    m_cacheRoot->SetPath(Settings->ftp.CacheDirectory());
}

QIcon COptionPageFtpProfile::IconFor(int protocol) const
{
    return protocol == 0 ? m_plainIcon : m_secureIcon;
}

// Requires m_sites to be filled already, as each item records its position there.
void COptionPageFtpProfile::FillSiteTree()
{
    // Without the block, clearing the tree and choosing the first item would run the selection
    // handler, which could store the boxes' old contents in the newly loaded profiles.
    const QSignalBlocker block(m_tree);
    m_tree->clear();
    for (size_t i = 0; i < m_sites.size(); ++i) {
        auto* item = new QTreeWidgetItem(m_tree, {m_sites[i].info.label.left(kMaxItemText)});
        item->setIcon(0, IconFor(m_sites[i].info.protocol));
        item->setData(0, Qt::UserRole, static_cast<int>(i));
    }
    // With no profiles topLevelItem(0) is null, which leaves nothing selected; ShowSite then just
    // resets the fields. It is called by hand because the signal is blocked.
    m_tree->setCurrentItem(m_tree->topLevelItem(0));
    ShowSite();
}

// Empties the boxes between two profiles, so that a password typed for one cannot be stored with
// the next, and sets which controls are usable.
void COptionPageFtpProfile::ResetFields()
{
    // Setting the index to 0 below can fire the protocol signal while the next profile is already
    // selected. Unguarded, a profile with port 2121 would have it replaced by 21 just by being
    // shown.
    m_showing = true;
    const std::initializer_list<QLineEdit*> fields{m_label, m_address, m_user, m_password, m_port, m_keyFile, m_caFile, m_knownHosts};
    for (QLineEdit* box : fields)
        box->clear();
    m_password->setPlaceholderText(QString());
    // Radio buttons of one group only clear both while not exclusive.
    for (QRadioButton* box : {m_active, m_passive}) {
        box->setAutoExclusive(false);
        box->setChecked(false);
        box->setAutoExclusive(true);
    }
    m_utf8->setChecked(false);
    m_protocol->setCurrentIndex(0);
    m_showing = false;
    const bool any = !m_sites.empty() && m_tree->currentItem() != nullptr;
    for (QWidget* control : std::initializer_list<QWidget*>{m_delete, m_label, m_address, m_port, m_user, m_password,
                                                             m_protocol, m_active, m_passive, m_utf8})
        control->setEnabled(any);
    // These depend on the protocol and stay off until EnableForProtocol turns on the ones that
    // apply.
    for (QWidget* control : std::initializer_list<QWidget*>{m_keyFile, m_browseKey, m_caFile, m_browseCaFile, m_knownHosts,
                                                             m_browseKnownHosts})
        control->setEnabled(false);
}

// The key and known-hosts files go with SFTP, the CA file with the two TLS protocols (1 and 2),
// and the active or passive choice with everything but SFTP, which has no separate data
// connection. Disabled boxes keep their text, and StoreSite still stores it.
void COptionPageFtpProfile::EnableForProtocol(int protocol)
{
    m_keyFile->setEnabled(protocol == kSftp);
    m_browseKey->setEnabled(protocol == kSftp);
    const bool tls = protocol == 1 || protocol == 2;
    m_caFile->setEnabled(tls);
    m_browseCaFile->setEnabled(tls);
    m_knownHosts->setEnabled(protocol == kSftp);
    m_browseKnownHosts->setEnabled(protocol == kSftp);
    m_active->setEnabled(protocol != kSftp);
    m_passive->setEnabled(protocol != kSftp);
}

// Resets first, so with nothing selected the boxes stay empty and disabled.
void COptionPageFtpProfile::ShowSite()
{
    ResetFields();
    const Site* site = GetSelectedSite();
    if (site == nullptr)
        return;
    const FTPSiteInfo& info = site->info;
    // ResetFields has switched the guard off again, so it is raised anew; otherwise setting the
    // protocol below would replace the port just shown with the default one.
    m_showing = true;
    m_label->setText(info.label);
    m_address->setText(info.host);
    m_port->setText(QString::number(info.port));
    m_user->setText(info.user);
    EnableForProtocol(info.protocol);
    m_keyFile->SetPath(info.keyFile);
    m_caFile->SetPath(info.caFile);
    m_knownHosts->SetPath(info.knownHostsFile);
    m_rootDir->setText(info.rootDir);
    // A saved or typed password is never put back into the box.
    const bool hasPassword = site->newPassword.has_value() || !info.storedPassword.isEmpty();
    m_password->setPlaceholderText(hasPassword ? QStringLiteral("(unchanged)") : QString());
    // A protocol number the box has no entry for is shown as the first entry.
    m_protocol->setCurrentIndex(info.protocol >= 0 && info.protocol < m_protocol->count() ? info.protocol : 0);
    (info.connectionMode == 0 ? m_active : m_passive)->setChecked(true);
    m_utf8->setChecked(info.utf8Names);
    m_savePassword->setChecked(info.savePassword);
    m_showing = false;
}

// Copies the boxes into the profile they were showing; passing another one would overwrite it.
// Does nothing for null, which callers pass when no profile is selected. It does not mark the page
// as changed, as it also runs when the user merely looks through the list.
void COptionPageFtpProfile::StoreSite(Site* site)
{
    if (site == nullptr)
        return;
    FTPSiteInfo& info = site->info;
    info.label = m_label->text();
    info.host = m_address->text();
    bool ok = false;
    const uint port = m_port->text().toUInt(&ok);
    // An empty box or a number above the range, such as 70000, is stored as 0, while 2121 is kept
    // as it is.
    info.port = ok && port <= 65535 ? static_cast<int>(port) : 0;
    info.user = m_user->text();
    // An empty box keeps the password the profile has.
    if (!m_password->text().isEmpty())
        site->newPassword = m_password->text();
    info.protocol = m_protocol->currentIndex();
    info.keyFile = m_keyFile->Path();
    info.caFile = m_caFile->Path();
    info.knownHostsFile = m_knownHosts->Path();
    info.rootDir = m_rootDir->text();
    // ShowSite presents any mode other than 0 as passive, so such a value comes back from here as
    // 1.
    info.connectionMode = m_passive->isChecked() ? 1 : 0;
    info.utf8Names = m_utf8->isChecked();
    info.savePassword = m_savePassword->isChecked();
}

// The pointer goes into the m_sites vector, so it must not be kept across NewSite or DeleteSite,
// which may move the elements. An index outside the list gives null.
COptionPageFtpProfile::Site* COptionPageFtpProfile::SiteOf(const QTreeWidgetItem* item)
{
    if (item == nullptr)
        return nullptr;
    const int index = item->data(0, Qt::UserRole).toInt();
    return index >= 0 && index < static_cast<int>(m_sites.size()) ? &m_sites[static_cast<size_t>(index)] : nullptr;
}

COptionPageFtpProfile::Site* COptionPageFtpProfile::GetSelectedSite()
{
    return SiteOf(m_tree->currentItem());
}

// Reached only for a choice made by the user. The port is replaced even if it was typed by hand:
// 2121 becomes 990 on choosing FTPS. Protocol and port go straight into the profile, the other
// boxes wait for StoreSite.
void COptionPageFtpProfile::ChangeProtocol(int protocol)
{
    Site* site = GetSelectedSite();
    if (site == nullptr)
        return;
    MarkChanged();
    site->info.protocol = protocol;
    site->info.port = DefaultPort(protocol);
    m_port->setText(QString::number(site->info.port));
    EnableForProtocol(protocol);
    m_tree->currentItem()->setIcon(0, IconFor(protocol));
}

void COptionPageFtpProfile::NewSite()
{
    // Must come first: the selection changes below with signals blocked, so the handler that
    // normally stores the old profile does not run.
    StoreSite(GetSelectedSite());
    MarkChanged();
    const QString label = QStringLiteral("New Host");
    m_sites.push_back({FTPSiteInfo(label), std::nullopt});
    auto* item = new QTreeWidgetItem({label});
    item->setIcon(0, IconFor(0));
    // The new profile is the last one, so with three before it the index is 3.
    item->setData(0, Qt::UserRole, static_cast<int>(m_sites.size() - 1));
    {
        const QSignalBlocker block(m_tree);
        m_tree->addTopLevelItem(item);
        m_tree->setCurrentItem(item);
    }
    ShowSite();
}

// Keeps the tree and m_sites matched: after the item and its profile are gone, the indexes behind
// them close the gap.
void COptionPageFtpProfile::DeleteSite()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    if (item == nullptr)
        return;
    MarkChanged();
    // Read now, because the item is freed a few lines below.
    const int index = item->data(0, Qt::UserRole).toInt();
    {
        // The deleted profile's fields are stored nowhere; the items after it move down by one.
        const QSignalBlocker block(m_tree);
        delete m_tree->takeTopLevelItem(m_tree->indexOfTopLevelItem(item));
        if (index >= 0 && index < static_cast<int>(m_sites.size())) {
            // Copied before the erase, since Apply needs the reference to the saved password.
            // Nothing is removed from the store yet, so a cancelled page loses no password.
            m_deleted.push_back(m_sites[static_cast<size_t>(index)].info);
            m_sites.erase(m_sites.begin() + index);
        }
        // Deleting index 1 of 0, 1, 2, 3 leaves 0, 2, 3, which become 0, 1, 2.
        for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* other = m_tree->topLevelItem(i);
            if (const int at = other->data(0, Qt::UserRole).toInt(); at > index)
                other->setData(0, Qt::UserRole, at - 1);
        }
        // Selects the item that moved into the gap, or the new last one: deleting index 2 of three
        // gives min(2, 1) = 1. When the tree is empty the position is -1, the item null, and
        // nothing is selected.
        m_tree->setCurrentItem(m_tree->topLevelItem(std::min(index, m_tree->topLevelItemCount() - 1)));
    }
    ShowSite();
}

// Checks only the cache path beyond what the base class does. The path already in effect passes
// untested, so it cannot block the page while the user changes something else.
bool COptionPageFtpProfile::Validate()
{
    if (!OptionPage::Validate())
        return false;
    const QString root = m_cacheRoot->Path();
    // Empty stands for the default folder.
    if (root.isEmpty() || root == Settings->ftp.CacheDirectory())
        return true;
    // A relative name would follow whatever folder the program runs in; a file there can hold no copies.
    QString problem;
    if (!QDir::isAbsolutePath(root))
        problem = QStringLiteral("The local cache path must be a full path to a folder:\n%1");
    else if (PathExists(root) && !IsFolderPath(root))
        problem = QStringLiteral("The local cache path is not a folder:\n%1");
    if (problem.isEmpty())
        return true;
    ShowMessageText(MessageError, problem.arg(ShownFileName(root)));
    // Runs from the event loop once the current handling is over, so the focus is not taken away
    // again by it. With the box as context, the call is dropped if the box is destroyed first.
    QTimer::singleShot(0, m_cacheRoot, [edit = m_cacheRoot] {
        edit->setFocus();
        edit->selectAll();
    });
    return false;
}

void COptionPageFtpProfile::Apply()
{
    // The root in effect is shown; an unchanged one keeps the stored text (empty for the default).
    if (m_cacheRoot->Path() != Settings->ftp.CacheDirectory())
        Settings->ftp.cacheDirectory = m_cacheRoot->Path();
    // Profiles left earlier were stored when the selection moved; the one still on screen has not
    // been.
    StoreSite(GetSelectedSite());
    std::vector<FTPSiteInfo> profiles;
    // The moved-from list is cleared explicitly, so a further Apply does not remove the same
    // passwords again.
    std::vector<FTPSiteInfo> forgotten = std::move(m_deleted);
    m_deleted.clear();
    for (Site& site : m_sites) {
        FTPSiteInfo info = site.info;
        if (!info.savePassword) {
            // Not saved: the store forgets it and the next connection asks for it.
            forgotten.push_back(info);
            // Comes after the push above, whose copy still needs the reference for the removal. A
            // password typed for such a profile is dropped below without reaching the saver.
            info.storedPassword.clear();
        } else if (site.newPassword) {
            QString error;
            // The saver works on the copy and leaves the new reference in it. A failure is
            // reported, but the loop goes on and the profile itself is kept.
            if (!Saver()(info, *site.newPassword, error)) {
                LogW(3, "[FTP] The password of %ls was not saved: %ls", qUtf16Printable(info.label), qUtf16Printable(error));
                ShowMessageText(MessageError, QStringLiteral("The password of \"%1\" was not saved: no secret store took it (%2).\n"
                                                             "It will be asked for at the next connection.")
                                                  .arg(info.label, error));
            }
        }
        site.newPassword.reset();
        // Gives the working copy the updated reference too, so the page and the settings agree if
        // it is applied again. The copy must precede the move on the next line.
        site.info = info;
        profiles.push_back(std::move(info));
    }
    // A reference another profile still holds stays in the store.
    for (FTPSiteInfo& info : forgotten) {
        // Runs after the loop above, when all final references are known. If two profiles hold the
        // same reference and one is deleted, the other still matches and the password stays. A
        // profile with saving off and no reference matches its own empty entry, so the remover is
        // not called for it.
        const bool shared = std::any_of(profiles.begin(), profiles.end(), [&info](const FTPSiteInfo& kept) {
            return kept.storedPassword == info.storedPassword;
        });
        if (!shared)
            RemoveSavedPassword(info);
    }
    // Sessions hold their own copy of their profile, so replacing the list frees nothing they use.
    Settings->ftp.profiles = std::move(profiles);
}
