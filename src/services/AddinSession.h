#pragma once
// What one connection of the add-in to its host knows across its layers: the display type chosen,
// whether a slide show runs, whether an off-line copy is being made and of which presentation, and
// the marks the show's start and end leave for each other. The add-in's entry object makes a fresh
// one each time the host connects it and hands it to its command interface; from there it is handed down
// explicitly: every tracked presentation, every slide-show runtime and the off-line job get it when
// they are made, and the property pages reach it through the presentation that opens them. Nothing
// reads it from a process-wide place, so two connections (or two tests) never see each other's.
// UI thread only.
#include "services/DisplayType.h"

#include <QString>
#include <cstdint>

namespace grenlow {

class AddinSession {
public:
    // What linked shapes show while editing ("Value" at connection).
    DisplayType CurrentDisplayType = DisplayType::Value;
    // Set while an off-line copy is generated; new presentations are then ignored.
    bool CreatingOfflineCopy = false;
    // Full name of the presentation being copied: the copy's relative data paths resolve against it.
    QString SourcePresentationName;
    // Set while the runtime re-marks a presentation as saved (its save handler then does nothing).
    bool MarkingSaved = false;
    // The presentation's saved state when the slide show began.
    bool SavedAtShowBegin = false;
    // The per-user setting "HideUserInterface" as read at start-up.
    QString HideUserInterfaceValue;
    // Set at connection; cleared by the first presentation load or show begin.
    bool JustConnected = false;
    // True from the start of the installation check until it passes.
    bool StartupFailure = false;
    // The "No preview" choice shared by the clock, text field and linked data object pages.
    bool NoPreview = false;
    // True from slide-show begin to slide-show end.
    bool InSlideShow = false;
    // The error log's line count when the slide show began: more lines at its end mean errors.
    std::uint64_t ErrorLinesAtShowBegin = 0;

    bool NotInSlideShow() const { return !InSlideShow; }

    // Reports an error once: outside a slide show a message box titled ProductTitle() (returns the
    // answer), during one a line "<text> (<number>-<source>)" in the error log (returns vbOK).
    int ReportError(const QString& text, std::int32_t number, const QString& source, int style = 48) const;

    // Whether errors were logged since the slide show began.
    bool ErrorsLoggedDuringShow() const;
    // Notes the error log's line count as the show begins.
    void NoteShowBegin();
};

} // namespace grenlow
