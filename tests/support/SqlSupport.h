#pragma once
// Real SQLite database files for tests. Header-only: its users link Qt6::Sql themselves.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <gtest/gtest.h>

namespace testsupport {

// Creates (or changes) a SQLite database file by running statements; a failing one fails the test.
inline void RunSql(const QString& path, const QStringList& statements)
{
    const QString name = QStringLiteral("testsql-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery q(db);
        for (const QString& s : statements)
            ASSERT_TRUE(q.exec(s)) << s.toStdString() << ": " << q.lastError().text().toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace testsupport
