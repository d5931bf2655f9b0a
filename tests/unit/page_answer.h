#pragma once
// A web view's page read again until it holds what is awaited: one question at a time, the
// next asked only once the last was answered, so no answer is read before it came.
#include <QString>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

#include "platform/web_view.h"

using Page_Read = void (platform::TWebView::*)(std::function<void(const QString&)>) const;

inline bool Page_Holds(platform::TWebView* view, Page_Read read, const QString& wanted, int ms) {
    struct Question {
        bool asked = false;
        std::optional<QString> answer;
    };
    // Answers may come after the wait: they write to a state that outlives it.
    auto q = std::make_shared<Question>();
    return QTest::qWaitFor(
        [&] {
            if (!view || !view->Engine_Started()) return false;
            if (q->answer) {
                if (q->answer->contains(wanted)) return true;
                q->answer.reset();
                q->asked = false;
            }
            if (!q->asked) {
                q->asked = true;
                (view->*read)([q](const QString& t) { q->answer = t; });
            }
            return false;
        },
        ms);
}
