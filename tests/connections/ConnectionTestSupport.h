#pragma once
// Shared helpers of the connection tests: connections from tag values, error checks, SQLite files.
#include "connections/clsConnection.h"
#include "platform/vb/VbError.h"

#include "support/GlobalState.h"
#include "support/SqlSupport.h"
#include "support/TestSupport.h"
#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace connectiontest {

inline std::shared_ptr<grenlow::clsConnection> Make(const QString& tag, const QString& presentation,
                                                     bool designMode = true)
{
    auto c = std::make_shared<grenlow::clsConnection>();
    c->SetActivePresentationName(presentation);
    c->SetConnectionTagNumber(QStringLiteral("001"));
    c->SetTagString(tag);
    c->SetDesignMode(designMode);
    return c;
}

// The usual sequence of the connection's users.
inline void OpenAndRead(grenlow::clsConnection& c)
{
    c.OpenConnection();
    c.OpenRecordset();
    c.CloseConnection();
}

// Runs f, expecting a VbError with that own number whose description contains every given text.
inline vb::VbError ExpectOwnError(const std::function<void()>& f, int ownNumber, const QStringList& contains = {})
{
    try {
        f();
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), vb::OwnError(ownNumber)) << e.Description().toStdString();
        for (const QString& text : contains)
            EXPECT_TRUE(e.Description().contains(text))
                << "'" << text.toStdString() << "' not in: " << e.Description().toStdString();
        return e;
    }
    ADD_FAILURE() << "no error raised, expected own error " << ownNumber;
    return vb::VbError();
}

using testsupport::Touch;

using testsupport::RunSql;

} // namespace connectiontest
