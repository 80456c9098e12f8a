#pragma once

#include "scripture/study_marks.h"

#include <QString>

#include <functional>

class QWidget;

namespace orvane {

// The callback that tool windows receive to show a reference, a range or a chapter in the reader.
using OpenReferenceCallback = std::function<void(const QString &)>;

// What the reader hands a tool when it opens it: all a tool window may know of the reader. Each
// tool takes the parts it needs.
struct ToolContext
{
    QWidget *parent = nullptr;            // the reader, or none (the about box runs without one)
    OpenReferenceCallback open_reference; // shows a reference in the reader
    QString version;                      // the reader's version name at the moment of opening
    bool strongs_numbers = false;         // the reader shows a tagged version's numbers
    StudyDisplay study;                   // the kinds of study text the reader shows
    // Opens another tool's window by its registry name, registered and shown as the reader opens
    // it; nullptr when that tool is not registered or declined. Failures are thrown.
    std::function<QWidget *(const QString &tool)> open_tool;
    // Shows in the reader the verses that carry a Strong's number ("G26"), in a version that
    // has the numbers.
    std::function<void(const QString &number)> show_strongs_verses;
};

} // namespace orvane
