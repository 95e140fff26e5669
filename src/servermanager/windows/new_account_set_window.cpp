/*
 * Collects the entries for a new account set and saves them through create_account_set. The data
 * folder is not typed: picking a drive changes the root of the folder tree, and picking a folder
 * in the tree writes its path into the disabled box. Saving shows progress in the panel, and only
 * success emits saved and closes the window; after a refusal or failure it stays open with the
 * entries intact.
 */
#include "platform/ui/window_action.h"
#include "servermanager/windows/new_account_set_window.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

#include "common/program_folder.h"
#include "platform/ui/messages.h"
#include "platform/ui/progress_panel.h"
#include "servermanager/windows/account_set_actions.h"

namespace morvantis::servermanager {

NewAccountSetWindow::NewAccountSetWindow(session::LoginContext& context, db::Server& server, QWidget* parent)
    : QDialog(parent), context_(context), server_(server) {
    setObjectName("ADDSerVer");
    setWindowTitle("新增帐套");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;

    // Adds one caption and edit box as a grid row. The label goes into Label1 in call order, which
    // is why the drive label, made by hand below, is pushed between the calls.
    auto add_field = [&](const char* caption, int row) {
        auto* label = new QLabel(caption, this);
        auto* text = new QLineEdit(this);
        grid->addWidget(label, row, 0);
        grid->addWidget(text, row, 1);
        Label1.push_back(label);
        return text;
    };
    // Sized first because the boxes are stored by index: 0 name, 1 data folder, 2 default flag, 3
    // database name. save reads them by the same numbers.
    Text1.resize(4);
    Text1[0] = add_field("帐套名称:", 0);
    Text1[1] = add_field("帐套数据目录:", 1);
    Text1[1]->setEnabled(false);
    auto* drive_label = new QLabel("驱动器:", this);
    Drive1 = new QComboBox(this);
    grid->addWidget(drive_label, 2, 0);
    grid->addWidget(Drive1, 2, 1);
    Label1.push_back(drive_label);
    Dir1 = new QTreeView(this);
    Dir1->setMinimumHeight(180);
    grid->addWidget(Dir1, 3, 1);
    Text1[2] = add_field("是否默认帐套:", 4);
    Text1[2]->setText("0");
    Text1[3] = add_field("数据库英文名称:", 5);
    for (int i = 0; i < 4; ++i) Text1[i]->setObjectName(QString("Text1_%1").arg(i));
    layout->addLayout(grid);

    folders_ = new QFileSystemModel(this);
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    folders_->setRootPath("/");
    Dir1->setModel(folders_);
    // Column 0 holds the folder name; the file model's other columns, such as size and date, are
    // hidden.
    for (int c = 1; c < folders_->columnCount(); ++c) Dir1->hideColumn(c);
    Dir1->header()->hide();
    // Open the folder list where the data usually lives, without choosing
    // it: the folder box fills only when the administrator picks a folder.
    QString start = QString::fromStdString(program_folder() + "/data");
    if (!QDir(start).exists()) start = QDir::homePath();
    // The model reads folders in the background: open each level of the
    // path as it arrives.
    connect(folders_, &QFileSystemModel::directoryLoaded, this, [this, start](const QString& loaded) {
        // Only folders on the way to the start folder matter. For /opt/app/data the signals for /,
        // /opt and /opt/app pass, while /usr is ignored.
        if (!start.startsWith(loaded)) return;
        QModelIndex index = folders_->index(start);
        // Walks from the start folder up through its parents, since a folder shows in the tree
        // only when every level above it is expanded.
        for (QModelIndex i = index; i.isValid(); i = i.parent()) Dir1->expand(i);
        Dir1->scrollTo(index);
    });
    // The returned index is not needed; the lookup makes the model take in the levels of this
    // path, which leads to the signals handled above.
    folders_->index(start);
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady()) Drive1->addItem(volume.rootPath());

    progress_ = new ui::ProgressPanel(this);
    layout->addWidget(progress_);

    auto* buttons = new QHBoxLayout;
    Command1 = new QPushButton("保存(&S)", this);
    Command2 = new QPushButton("取消(&Q)", this);
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    layout->addLayout(buttons);

    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would watch the old one.
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) { folder_chosen(folders_->filePath(index)); });
    // activated fires only when the user chooses an entry, so filling the box above does not move
    // the tree.
    connect(Drive1, qOverload<int>(&QComboBox::activated), this,
            ui::window_action(this, &NewAccountSetWindow::drive_chosen));
    connect(Command1, &QPushButton::clicked, this, ui::window_action(this, &NewAccountSetWindow::save));
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

void NewAccountSetWindow::folder_chosen(const QString& path) { Text1[1]->setText(path); }

void NewAccountSetWindow::drive_chosen(int index) {
    QString root = Drive1->itemText(index);
    QDir dir(root);
    if (!dir.exists() || !dir.isReadable()) {
        ui::messages().info("驱动器无效错误。");
        return;
    }
    // Narrows the tree to the chosen drive; the folder box keeps its text until a folder is
    // picked.
    Dir1->setRootIndex(folders_->index(root));
}

void NewAccountSetWindow::save() {
    progress_->start();
    // The braces fill NewAccountSet by position, so the order here must follow the order of its
    // members.
    NewAccountSet entries{Text1[0]->text().toStdString(), Text1[1]->text().toStdString(),
                          Text1[2]->text().toStdString(), Text1[3]->text().toStdString()};
    auto outcome = create_account_set(context_, server_, entries, progress_shown_in(*progress_));
    progress_->stop();
    if (outcome == SetupOutcome::Succeeded) {
        // Emitted before accept so that the list window reads its rows again while this window
        // still exists.
        emit saved();
        accept();
    }
}

}  // namespace morvantis::servermanager
