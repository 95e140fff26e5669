// Prints a sample list through a print template and shows the preview, to
// see a template as the operator will:
//   preview_print_template <program folder> <template name> [rows]
// The program folder holds the templates and maindata/morvantisbak; the
// sample account set lives in a temporary folder.
#include <QApplication>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <iostream>

#include "common/program_folder.h"
#include "platform/db/backup_file.h"
#include "platform/db/connection.h"
#include "platform/db/server.h"
#include "platform/ui/application_setup.h"
#include "printing/grid_print.h"
#include "printing/printable_grid.h"

using namespace morvantis;

// Fills an in-memory model with made-up warehouse rows and prints it through the named template,
// using a database restored into a temporary folder for the connection that printing needs. Setup
// runs in dependency order: program folder, server, restored database, connection, model. The
// event loop starts only if printing succeeds.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ui::setup_application(app, "preview_print_template");
    // QApplication removes the Qt options it recognises from argc and argv, so this counts what is
    // left.
    if (argc < 3) {
        std::cerr << "usage: preview_print_template <program folder> <template name> [rows]\n";
        return 2;
    }
    set_program_folder(argv[1]);
    int rows = argc > 3 ? std::atoi(argv[3]) : 40;
    // Declared before the server and connection, so it is destroyed after them and the folder
    // outlives both.
    QTemporaryDir data;
    auto server = db::open_server(data.path().toStdString());
    db::restore_database(*server, "sample", std::string(argv[1]) + "/maindata/morvantisbak", false);
    auto connection = server->connect("sample");

    const QStringList captions = {"仓库编号", "仓库名称", "负责人", "建立日期", "面积(平方米)", "年租金", "备注"};
    const QStringList names = {"总仓", "东区分仓", "西区分仓", "南区配送中心", "北区周转仓"};
    const QStringList people = {"张伟", "王芳", "李娜", "刘强", "陈静"};
    QStandardItemModel model(rows, captions.size());
    model.setHorizontalHeaderLabels(captions);
    for (int r = 0; r < rows; ++r) {
        model.setData(model.index(r, 0), QString("CK%1").arg(r + 1, 3, 10, QChar('0')));
        // Names repeat every five rows with a round number: row 0 is 总仓, row 5 is 总仓2.
        model.setData(model.index(r, 1), names[r % names.size()] + (r >= names.size() ? QString::number(r / names.size() + 1) : ""));
        model.setData(model.index(r, 2), people[r % people.size()]);
        // The day stops at 28, so every month gets a valid date.
        model.setData(model.index(r, 3), QString("2024-%1-%2").arg(r % 12 + 1).arg(r % 28 + 1));
        model.setData(model.index(r, 4), QString::number(120 + r * 35.5, 'f', 2));
        model.setData(model.index(r, 5), QString::number(36000 + r * 1250, 'f', 2));
        model.setData(model.index(r, 6), r % 3 == 0 ? "冷藏" : "");
    }
    // Columns 4 and 5, counted from zero, are area and rent; keep them in step with captions.
    printing::ModelPrintableGrid grid(model, {}, {4, 5});
    if (!printing::print_grid_to_excel(*connection, argv[2], grid, "示例商贸有限公司仓库档案", "1", "", "制表人:"))
        return 1;
    return app.exec();
}
