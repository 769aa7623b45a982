// Draws the tool's colour chart from the palette and writes it as a JPEG:
//   quillo-chart colour-palette.tsv colors.jpg
// 127 numbered swatches, 20 to a row, IDs rising left to right, then row by row.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace {

// 550 does not divide evenly by 20, nor 257 by 7, so cells alternate between 27 and 28 pixels wide
// and 36 and 37 high.
constexpr int ChartWidth = 550;
constexpr int ChartHeight = 257;
constexpr int Columns = 20;
constexpr int Rows = 7;
// Seven rows of 20 give 140 cells, so the last row holds only IDs 120 to 126 and its other 13
// cells stay white.
constexpr int SwatchCount = 127;

// Cell `id` of the chart; neighbouring cells share their borders.
QRect cellRect(int id)
{
    const int col = id % Columns;
    const int row = id / Columns;
    // Multiplying before dividing spreads the remainder over the row: for id 21, col 1 and row 1
    // give x0 = 550/20 = 27, x1 = 1100/20 = 55, y0 = 257/7 = 36 and y1 = 514/7 = 73.
    const int x0 = col * ChartWidth / Columns;
    const int x1 = (col + 1) * ChartWidth / Columns;
    const int y0 = row * ChartHeight / Rows;
    const int y1 = (row + 1) * ChartHeight / Rows;
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
}

// Each line is read as an ID, a tab and a hex colour. Lines with a bad or out-of-range ID, or no
// second field, are skipped, and a later line for the same ID replaces the earlier one.
bool readPalette(const QString &path, std::vector<QColor> &colours)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // Every slot starts invalid, so an ID that no line sets fails the check below.
    colours.assign(SwatchCount, QColor());
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().split(QLatin1Char('\t'));
        bool isId = false;
        const int id = fields.value(0).toInt(&isId);
        if (!isId || id < 0 || id >= SwatchCount || fields.size() < 2)
            continue;
        // A line such as "5\tff0000" gives #ff0000; a field that is not a colour leaves the slot
        // invalid.
        colours[size_t(id)] = QColor(QLatin1Char('#') + fields[1].trimmed());
    }
    for (const QColor &c : colours)
        if (!c.isValid())
            return false;
    return true;
}

QImage drawChart(const std::vector<QColor> &colours)
{
    // Three bytes per pixel in R, G, B order match the three JCS_RGB components given to libjpeg.
    QImage chart(ChartWidth, ChartHeight, QImage::Format_RGB888);
    chart.fill(Qt::white);
    QPainter painter(&chart);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    painter.setFont(font);
    for (int id = 0; id < SwatchCount; ++id) {
        // A white line of one pixel between swatches keeps neighbours of near colours apart.
        const QRect swatch = cellRect(id).adjusted(1, 1, 0, 0);
        const QColor colour = colours[size_t(id)];
        painter.fillRect(swatch, colour);
        // Dark text goes on light swatches and white text on dark ones, split at a grey level of
        // 140.
        const bool light = qGray(colour.rgb()) > 140;
        painter.setPen(light ? Qt::black : Qt::white);
        painter.drawText(swatch, Qt::AlignCenter, QString::number(id));
    }
    return chart;
}

bool writeJpeg(const QImage &image, const QString &path)
{
    FILE *out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out)
        return false;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour space has to be set before it is
    // called.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    // Full colour resolution: the swatches are small and the IDs thin.
    for (int i = 0; i < info.num_components; ++i)
        info.comp_info[i].h_samp_factor = info.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg takes non-const rows but only reads them; each one is a scanline of the RGB888
        // image.
        auto row = const_cast<JSAMPROW>(image.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // fclose also flushes the last buffered bytes, so its result decides success.
    return std::fclose(out) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QGuiApplication is constructed, so the chart draws text with no display attached.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Returns 2 for a wrong argument count and 1 for a failed read or write.
    if (argc != 3) {
        std::fprintf(stderr, "usage: quillo-chart PALETTE.tsv OUTPUT.jpg\n");
        return 2;
    }
    std::vector<QColor> colours;
    if (!readPalette(QString::fromLocal8Bit(argv[1]), colours)) {
        std::fprintf(stderr, "quillo-chart: %s does not give all %d colours\n", argv[1], SwatchCount);
        return 1;
    }
    if (!writeJpeg(drawChart(colours), QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "quillo-chart: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
