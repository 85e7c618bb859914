#include "connections/dialogs/OdbcDataSources.h"

#include <dlfcn.h>
#include <sql.h>
#include <sqlext.h>

namespace grenlow {

QStringList OdbcDataSourceNames()
{
    QStringList names;
    // The driver manager is loaded when its list is first asked for (as Qt's ODBC driver loads it for a
    // connection), not at every start of a program that holds this dialog; it stays loaded.
    void* manager = dlopen("libodbc.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!manager)
        return names;
    const auto allocHandle = reinterpret_cast<decltype(&::SQLAllocHandle)>(dlsym(manager, "SQLAllocHandle"));
    const auto setEnvAttr = reinterpret_cast<decltype(&::SQLSetEnvAttr)>(dlsym(manager, "SQLSetEnvAttr"));
    const auto dataSources = reinterpret_cast<decltype(&::SQLDataSources)>(dlsym(manager, "SQLDataSources"));
    const auto freeHandle = reinterpret_cast<decltype(&::SQLFreeHandle)>(dlsym(manager, "SQLFreeHandle"));
    SQLHENV env = SQL_NULL_HENV;
    if (!allocHandle || !setEnvAttr || !dataSources || !freeHandle ||
        !SQL_SUCCEEDED(allocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return names;
    setEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLCHAR name[SQL_MAX_DSN_LENGTH + 1];
    SQLCHAR description[512];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT descriptionLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (SQL_SUCCEEDED(dataSources(env, direction, name, sizeof name, &nameLength, description,
                                     sizeof description, &descriptionLength))) {
        const QString dsn = QString::fromUtf8(reinterpret_cast<const char*>(name));
        if (!dsn.isEmpty() && !names.contains(dsn, Qt::CaseInsensitive))
            names.append(dsn);
        direction = SQL_FETCH_NEXT;
    }
    freeHandle(SQL_HANDLE_ENV, env);
    names.sort(Qt::CaseInsensitive);
    return names;
}

} // namespace grenlow
