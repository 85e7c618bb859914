#pragma once
// The datasheet of a chart part, standing in for the Graph chart server: read from the chart's
// caches on first use, written back into the chart's category, series and value caches (and its
// embedded workbook, when it has one) whenever the chart is updated or the presentation is saved.
// The datasheet is laid out by columns: column 1 holds the categories, row 1 the series names, and
// every further column one series.
#include "platform/host/Shape.h"

#include <QString>
#include <QVariant>
#include <pugixml.hpp>
#include <map>
#include <memory>

namespace pptx {

class PresentationImpl;

class ChartData {
public:
    ChartData(std::weak_ptr<PresentationImpl> pres, QString part);

    QVariant Cell(int row, int column);
    void SetCell(int row, int column, const QVariant& value);
    void ClearAll();
    void Paste(int row, int column, const QString& text);
    bool Include(int column);
    void SetInclude(int column, bool include);
    QString NumberFormat(int column);
    void SetNumberFormat(int column, const QString& format);
    // Writes the datasheet into the chart part now.
    void Update();
    // Writes it when it changed since the last write.
    void Flush();

private:
    struct Column {
        bool include = true;
        QString numberFormat = QStringLiteral("General");
    };
    void Load();
    void Changed();
    std::shared_ptr<PresentationImpl> Pres() const;
    void WriteWorkbook(int rows, int columns);
    // Keeps the whole datasheet in the chart part (see Chart.cpp).
    void WriteSheetExt(pugi::xml_node chartSpace, pugi::xml_node type);

    std::weak_ptr<PresentationImpl> pres_;
    QString part_;
    bool loaded_ = false;
    bool dirty_ = false;
    std::map<std::pair<int, int>, QVariant> cells_;
    std::map<int, Column> columns_;
};

// host::GraphChart over a ChartData.
std::shared_ptr<host::GraphChart> MakeGraphChart(const std::shared_ptr<ChartData>& chart);

// An empty column chart part for Shapes.AddOLEObject.
QByteArray BlankChartXml();

} // namespace pptx
