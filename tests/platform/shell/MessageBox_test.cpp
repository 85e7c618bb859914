/*
 * Checks message boxes without a user. It covers the button each style answers by default and how
 * ScriptedMessageBoxes records boxes and hands out queued answers. It also shows that nested
 * scripts record only in the innermost one, and that a headless run answers with the default
 * button and writes the box to standard error.
 */
#include "platform/shell/MessageBox.h"

#include "support/TestSupport.h"
#include <gtest/gtest.h>

using namespace shell;

TEST(MessageBox, DefaultAnswerOfEachStyle)
{
    struct Case {
        int style;
        int answer;
    };
    // The default button counts from the first one; vbDefaultButton3 on a one-button style falls
    // back to vbOK.
    const Case cases[] = {
        {vbOKOnly, vbOK},
        {vbOKCancel + vbExclamation, vbOK},
        {vbOKCancel + vbDefaultButton2, vbCancel},
        {vbYesNo + vbQuestion, vbYes},
        {vbYesNo + vbQuestion + vbDefaultButton2, vbNo},
        {vbYesNoCancel + vbDefaultButton3, vbCancel},
        {vbAbortRetryIgnore + vbDefaultButton2, vbRetry},
        {vbRetryCancel, vbRetry},
        {vbOKOnly + vbDefaultButton3, vbOK},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DefaultAnswer(c.style), c.answer) << c.style;
}

TEST(MessageBox, ScriptedBoxesRecordAndAnswerInOrder)
{
    ScriptedMessageBoxes boxes;
    // Only one answer is queued. The first box gets vbNo and the third gets vbOK, its style's
    // default, so the queued answer is not reused for every later box.
    boxes.Answer(vbNo);
    EXPECT_EQ(MsgBox("Open the error log?", vbYesNo + vbQuestion, "Kelbrin Grenlow 2003"), vbNo);
    EXPECT_EQ(MsgBox("Second", vbYesNo + vbDefaultButton2, "T"), vbNo);
    EXPECT_EQ(MsgBox("Third", vbOKCancel, "T"), vbOK);
    ASSERT_EQ(boxes.Count(), 3);
    EXPECT_EQ(boxes.Boxes()[0].text, "Open the error log?");
    // The recorded style is the sum passed in, vbYesNo + vbQuestion, kept as a plain number.
    EXPECT_EQ(boxes.Boxes()[0].style, 36);
    EXPECT_EQ(boxes.Boxes()[0].title, "Kelbrin Grenlow 2003");
    EXPECT_EQ(boxes.Last().text, "Third");
}

TEST(MessageBox, NestedScriptRecordsInnermostOnly)
{
    ScriptedMessageBoxes outer;
    {
        // While inner exists it takes every box; outer sees only the box shown after inner is
        // gone.
        ScriptedMessageBoxes inner;
        MsgBox("inner", vbOKOnly, "T");
        EXPECT_EQ(inner.Count(), 1);
    }
    MsgBox("outer", vbOKOnly, "T");
    ASSERT_EQ(outer.Count(), 1);
    EXPECT_EQ(outer.Last().text, "outer");
}

TEST(MessageBox, HeadlessRunAnswersWithDefaultButton)
{
    // The tests run on the offscreen platform.
    ASSERT_TRUE(IsHeadless());
    // The headless path reports the box on standard error, so the title and text are looked for
    // there.
    testing::internal::CaptureStderr();
    const int answer = MsgBox("Nothing to show.", vbYesNo + vbDefaultButton2, "Kelbrin Grenlow 2003");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, vbNo);
    EXPECT_NE(err.find("Kelbrin Grenlow 2003"), std::string::npos);
    EXPECT_NE(err.find("Nothing to show."), std::string::npos);
}
