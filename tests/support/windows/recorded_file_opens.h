#pragma once
// The files the program asks the desktop to open (QDesktopServices::openUrl,
// as 用电子表格修改 does), recorded instead of opened while the object
// lives: no spreadsheet program starts in a test.
#include <QObject>
#include <QUrl>
#include <string>
#include <vector>

namespace morvantis::testing {

class RecordedFileOpens : public QObject {
    Q_OBJECT
public:
    RecordedFileOpens();
    ~RecordedFileOpens() override;
    RecordedFileOpens(const RecordedFileOpens&) = delete;
    RecordedFileOpens& operator=(const RecordedFileOpens&) = delete;

    std::vector<std::string> paths;

public slots:
    void open(const QUrl& url);
};

}  // namespace morvantis::testing
