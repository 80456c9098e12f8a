#pragma once

#include "platform/tool_context.h"
#include "tools/bible_pdf.h"

#include <QWidget>

#include <atomic>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QThread;

namespace orvane {

// Writes a whole version to a PDF book. The book is laid out and written on a worker thread,
// so the window keeps answering, shows the progress and can cancel; a cancelled or failed print
// leaves no file of its own and whatever was at the chosen path as it was.
class BiblePDFPrinter : public QWidget
{
    Q_OBJECT

public:
    explicit BiblePDFPrinter(const ToolContext &context);
    ~BiblePDFPrinter() override;

    void load_bible_json();
    void print_to_pdf();
    // Stops a running print; its file is not written.
    void cancel_print();
    void apply_theme(const QString &theme_key);

    bool is_printing() const { return worker != nullptr; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setup_ui();
    void start_print(BiblePdfJob job);
    void print_finished(const PdfRenderResult &result, const QString &path);
    void show_failure(const QString &error);
    void end_progress();

    std::optional<PrintableBible> bible_data;
    QComboBox *version_combo = nullptr;
    QPushButton *load_button = nullptr;
    QPushButton *print_button = nullptr;
    QProgressBar *progress_bar = nullptr;
    QPushButton *cancel_button = nullptr;
    QLabel *status_label = nullptr;

    QThread *worker = nullptr;
    std::shared_ptr<std::atomic_bool> cancel_flag;
};

} // namespace orvane
