/*
 * Shows a window that loads a version's verses and prints them to a PDF on a worker thread.
 * Control runs from print_to_pdf, which asks for a path and prepares the job, through start_print
 * to print_finished, which the thread's finished signal triggers. `worker` is the running state:
 * start_print sets it, the finished handler clears it and is_printing() reads it. The worker
 * changes no widget itself; it posts progress to the window and learns of a cancel through a
 * shared atomic flag.
 */
#include "tools/bible_pdf_printer.h"

#include "common/ui/dialogs.h"
#include "platform/window/version_marks.h"
#include "platform/window/tool_window.h"
#include "scripture/version_catalog.h"
#include "themes/theme_manager.h"
#include "tools/word_count.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

BiblePDFPrinter::BiblePDFPrinter(const ToolContext &)
{
    setWindowTitle(u"Bible PDF Printer"_s);
    setGeometry(100, 100, 500, 400);
    setFixedSize(500, 400);
    setup_ui();
    connect_tool_window_theme(this, [this](const QString &key) { apply_theme(key); });
    apply_theme(current_theme_key());
}

BiblePDFPrinter::~BiblePDFPrinter()
{
    // The worker posts to this window; it must be gone before the window is.
    if (worker) {
        // Set before waiting, or the wait would last until the whole book is written.
        cancel_flag->store(true);
        worker->wait();
    }
}

void BiblePDFPrinter::setup_ui()
{
    auto *layout = new QVBoxLayout(this);

    auto *heading = new QLabel(u"Bible PDF Printer"_s, this);
    heading->setObjectName(u"heading_label"_s);
    QFont heading_font(u"Roboto Condensed"_s, 16);
    heading_font.setBold(true);
    heading->setFont(heading_font);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);

    layout->addWidget(new QLabel(u"Select a Bible version:"_s, this));
    version_combo = new QComboBox(this);
    version_combo->setObjectName(u"version_combo"_s);
    offer_versions(version_combo, study_versions(), u"KJV"_s, lower_case_version_options());
    layout->addWidget(version_combo);

    auto *buttons = new QHBoxLayout;
    load_button = new QPushButton(u"Load Bible JSON"_s, this);
    load_button->setObjectName(u"load_button"_s);
    print_button = new QPushButton(u"Print to PDF"_s, this);
    print_button->setObjectName(u"print_button"_s);
    print_button->setEnabled(false);
    buttons->addWidget(load_button);
    buttons->addWidget(print_button);
    layout->addLayout(buttons);

    auto *progress_row = new QHBoxLayout;
    progress_bar = new QProgressBar(this);
    progress_bar->setObjectName(u"progress_bar"_s);
    progress_bar->setRange(0, 100);
    progress_bar->setVisible(false);
    cancel_button = new QPushButton(u"Cancel"_s, this);
    cancel_button->setObjectName(u"cancel_button"_s);
    cancel_button->setVisible(false);
    progress_row->addWidget(progress_bar, 1);
    progress_row->addWidget(cancel_button);
    layout->addLayout(progress_row);

    status_label = new QLabel(this);
    status_label->setObjectName(u"status_label"_s);
    status_label->setAlignment(Qt::AlignCenter);
    status_label->setWordWrap(true);
    // Paths and error texts are shown here; as plain text, a "<" in them appears as it is instead
    // of being read as markup.
    status_label->setTextFormat(Qt::PlainText);
    layout->addWidget(status_label);
    layout->addStretch(1);

    connect(load_button, &QPushButton::clicked, this, &BiblePDFPrinter::load_bible_json);
    connect(print_button, &QPushButton::clicked, this, &BiblePDFPrinter::print_to_pdf);
    connect(cancel_button, &QPushButton::clicked, this, &BiblePDFPrinter::cancel_print);
}

void BiblePDFPrinter::load_bible_json()
{
    const BibleLoad load = load_printable_bible(version_combo->currentText());
    status_label->setText(load.status);
    // A load that fails leaves the earlier bible_data and the print button as they were, so the
    // last Bible loaded can still be printed.
    if (load.outcome != BibleLoad::Outcome::Loaded)
        return;
    bible_data = load.bible;
    print_button->setEnabled(!is_printing());
}

void BiblePDFPrinter::print_to_pdf()
{
    // Needed besides the disabled button, since this method is public and can be called without a
    // click.
    if (is_printing())
        return;
    if (!bible_data) {
        status_label->setText(u"Load a Bible JSON file first."_s);
        dialogs().warning(this, u"Warning"_s, u"Please load a Bible JSON first."_s);
        return;
    }
    const QString version = version_combo->currentText();
    const QString path = dialogs().save_file_name(this, u"Save PDF"_s, version + u"_Bible.pdf"_s,
                                                  u"PDF Files (*.pdf)"_s);
    if (path.isEmpty())
        return;

    progress_bar->setValue(0);
    progress_bar->setVisible(true);
    status_label->setText(u"Creating PDF..."_s);
    // Fonts are registered here on the interface thread, and a missing one ends the print before a
    // worker exists.
    PreparedJob prepared =
        prepare_bible_pdf(*bible_data, version, path, PdfFonts::register_fonts());
    if (!prepared.job) {
        show_failure(prepared.error);
        end_progress();
        return;
    }
    start_print(std::move(*prepared.job));
}

void BiblePDFPrinter::start_print(BiblePdfJob job)
{
    // Each print gets a new flag, so an earlier cancel cannot stop this one. The worker's lambda
    // holds its own share, which keeps the flag alive while it runs.
    cancel_flag = std::make_shared<std::atomic_bool>(false);
    // Written by the worker and read after it has finished, so it needs no lock.
    auto result = std::make_shared<PdfRenderResult>();
    // Taken before the job is moved into the lambda below, after which job.path can no longer be
    // relied on.
    const QString path = job.path;
    worker = QThread::create([this, job = std::move(job), cancel = cancel_flag, result] {
        *result = write_bible_pdf(
            job,
            [this](int percent) {
                // This callback runs on the worker, where widgets must not be touched; the queued
                // call moves the update to the interface thread.
                QMetaObject::invokeMethod(
                    this, [this, percent] { progress_bar->setValue(percent); },
                    Qt::QueuedConnection);
            },
            cancel.get());
    });
    // With the window as context, this runs on the interface thread. `worker` is cleared before
    // print_finished, so is_printing() is already false while the outcome is shown, and no pointer
    // is left to the thread object about to be deleted.
    connect(worker, &QThread::finished, this, [this, result, path] {
        worker->deleteLater();
        worker = nullptr;
        print_finished(*result, path);
    });
    load_button->setEnabled(false);
    print_button->setEnabled(false);
    cancel_button->setVisible(true);
    cancel_button->setEnabled(true);
    worker->start();
}

// Only asks the worker to stop: `worker` stays set and the progress row stays visible until the
// finished signal arrives. If the book was complete before the flag was seen, the outcome can
// still be Written.
void BiblePDFPrinter::cancel_print()
{
    if (!worker)
        return;
    cancel_flag->store(true);
    cancel_button->setEnabled(false);
}

void BiblePDFPrinter::print_finished(const PdfRenderResult &result, const QString &path)
{
    load_button->setEnabled(true);
    print_button->setEnabled(bible_data.has_value());
    switch (result.outcome) {
    case PdfOutcome::Written:
        progress_bar->setValue(100);
        status_label->setText(u"PDF saved to "_s + path + u'.');
        dialogs().information(this, u"Success"_s, u"PDF saved successfully to "_s + path);
        break;
    case PdfOutcome::Cancelled:
        status_label->setText(u"PDF creation cancelled."_s);
        break;
    case PdfOutcome::Failed:
        show_failure(result.error);
        break;
    }
    end_progress();
}

void BiblePDFPrinter::show_failure(const QString &error)
{
    const QString text = u"Error creating PDF: "_s + error;
    status_label->setText(text);
    dialogs().critical(this, u"Error"_s, text);
}

void BiblePDFPrinter::end_progress()
{
    progress_bar->setVisible(false);
    cancel_button->setVisible(false);
}

void BiblePDFPrinter::apply_theme(const QString &theme_key)
{
    apply_tool_theme(this, theme_key);
}

void BiblePDFPrinter::closeEvent(QCloseEvent *event)
{
    // A book nobody waits for any more is not finished behind the user's back.
    cancel_print();
    QWidget::closeEvent(event);
}

} // namespace orvane
