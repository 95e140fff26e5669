/*
 * Checks the access code that follows from the working date, from the arithmetic up to the input
 * box. The code is year × 8 + month × 6 + day, written as text. The first two tests need only a
 * date; the last one queues answers in a scripted message service, which also records each box
 * shown, and takes the date from the login context.
 */
#include <gtest/gtest.h>

#include "platform/ui/messages.h"
#include "session/access_code.h"
#include "session/login_context.h"

using namespace morvantis;
using namespace morvantis::session;

TEST(AccessCode, FollowsTheWorkingDate) {
    struct Case {
        CivilDate date;
        const char* code;
    };
    const Case cases[] = {
        {{2024, 3, 15}, "16225"},   // 2024 × 8 + 3 × 6 + 15
        {{2024, 3, 16}, "16226"},   // the next day, the next code
        {{1999, 12, 31}, "16095"},
        {{2000, 1, 1}, "16007"},
        {{999, 1, 1}, "7999"},      // its length follows from the date
    };
    // The formatted date names the failing case.
    for (const auto& c : cases) EXPECT_EQ(session::access_code(c.date), c.code) << format_date(c.date);
}

TEST(AccessCode, AnswerIsTrimmedAndOnlyTheExactCodeMatches) {
    const CivilDate day{2024, 3, 15};
    EXPECT_TRUE(session::access_code_matches(day, "16225"));
    EXPECT_TRUE(session::access_code_matches(day, "  16225 "));
    EXPECT_FALSE(session::access_code_matches(day, "16226"));
    // The comparison is of text, not of numbers: a leading zero makes a different answer.
    EXPECT_FALSE(session::access_code_matches(day, "016225"));
    EXPECT_FALSE(session::access_code_matches(day, ""));
    EXPECT_FALSE(session::access_code_matches(day, "   "));
    // A day whose code is another day's is still only that day's code.
    EXPECT_FALSE(session::access_code_matches({2024, 3, 16}, "16225"));
}

TEST(AccessCode, AsksOnceAndSaysNothingOnAWrongCode) {
    ui::ScopedScriptedMessages messages;
    session::LoginContext context;
    context.work_date = {2024, 3, 15};

    messages->inputs.push_back(std::string("16225"));
    EXPECT_TRUE(session::ask_access_code(context));
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, session::kAccessCodePrompt);
    EXPECT_EQ(messages->shown[0].title, "软件信息");

    // Answers are taken in order, one per call: first the wrong code, then the cancel. Both return
    // false.
    messages->inputs.push_back(std::string("12345"));
    messages->inputs.push_back(std::nullopt);  // cancel
    EXPECT_FALSE(session::ask_access_code(context));
    EXPECT_FALSE(session::ask_access_code(context));
    // One box from the accepted call and two from these; a retry or an error message would raise
    // the count.
    EXPECT_EQ(messages->shown.size(), 3u);  // the three input boxes, no message
}
