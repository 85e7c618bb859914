/*
 * Named integer values of the host object model, grouped by the member that returns or takes them.
 * The add-in and the pptx host both compare against these names, so each number must match on both
 * sides. Values inside a group need not run without gaps, as the shape types and the view types
 * show.
 */
#pragma once
// Numeric constants of the host object model, with the values the add-in compares against.
namespace host {

// Tri-state values.
constexpr int msoTrue = -1;
constexpr int msoFalse = 0;
// The tri-state values are not booleans: true is -1 and mixed is -2, so a test for true must
// compare with msoTrue, never with 1.
constexpr int msoTriStateMixed = -2;

// Shape::Type().
constexpr int msoAutoShape = 1;
constexpr int msoGroup = 6;
constexpr int msoEmbeddedOLEObject = 7;
constexpr int msoLine = 9;
constexpr int msoLinkedOLEObject = 10;
constexpr int msoLinkedPicture = 11;
constexpr int msoPicture = 13;
constexpr int msoPlaceholder = 14;
constexpr int msoMedia = 16;
constexpr int msoTextBox = 17;
constexpr int msoTable = 19;
constexpr int msoSmartArt = 24;

// Shape::ZOrder().
constexpr int msoBringToFront = 0;
constexpr int msoSendToBack = 1;
constexpr int msoBringForward = 2;
constexpr int msoSendBackward = 3;

// Text orientation of Shapes::AddTextbox().
constexpr int msoTextOrientationHorizontal = 1;

// Selection::Type().
constexpr int ppSelectionNone = 0;
// These are the values SelectionImpl checks before it hands out a ShapeRange or a SlideRange; a
// text selection counts as a shape selection there.
constexpr int ppSelectionSlides = 1;
constexpr int ppSelectionShapes = 2;
constexpr int ppSelectionText = 3;

// Pane::ViewType().
constexpr int ppViewSlide = 1;
constexpr int ppViewSlideMaster = 2;
constexpr int ppViewNotesPage = 3;
constexpr int ppViewOutline = 6;
// View.Slide fails in this view, because the slide sorter has no current slide.
constexpr int ppViewSlideSorter = 7;
constexpr int ppViewNormal = 9;

// LinkFormat::AutoUpdate().
constexpr int ppUpdateOptionManual = 1;
constexpr int ppUpdateOptionAutomatic = 2;

// SlideShowSettings::AdvanceMode().
constexpr int ppSlideShowManualAdvance = 1;
constexpr int ppSlideShowUseSlideTimings = 2;
constexpr int ppSlideShowRehearseNewTimings = 3;

// SlideShowSettings::ShowType().
constexpr int ppShowTypeSpeaker = 1;
constexpr int ppShowTypeWindow = 2;
constexpr int ppShowTypeKiosk = 3;

// SlideShowView::PointerType().
constexpr int ppSlideShowPointerNone = 0;
constexpr int ppSlideShowPointerArrow = 1;
constexpr int ppSlideShowPointerPen = 2;
constexpr int ppSlideShowPointerAlwaysHidden = 3;
constexpr int ppSlideShowPointerAutoArrow = 4;

// SlideShowView::State().
constexpr int ppSlideShowRunning = 1;
constexpr int ppSlideShowPaused = 2;
constexpr int ppSlideShowBlackScreen = 3;
constexpr int ppSlideShowWhiteScreen = 4;
constexpr int ppSlideShowDone = 5;

// Application::DisplayAlerts().
constexpr int ppAlertsNone = 1;
constexpr int ppAlertsAll = 2;

// Presentation::SaveCopyAs() file formats.
constexpr int ppSaveAsDefault = 11;

// Slides::Add() layouts.
constexpr int ppLayoutText = 2;
constexpr int ppLayoutBlank = 12;

} // namespace host
