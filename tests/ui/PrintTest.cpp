// A real print of the graph, on a cups-pdf queue that is the default printer
// (scripts/cups-test-printer.sh provides one). Skipped without such a queue,
// so that no paper is ever spent.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <QPrinterInfo>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "seam/Testing.h"
#include "support/DatWriter.h"
#include "ui/Form1.h"

namespace fs = std::filesystem;

namespace {

std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// Waits for condition, polling, for at most about a minute.
template <typename Condition>
bool WaitFor(Condition condition) {
    for (int i = 0; i < 600; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return condition();
}

// Where cups-pdf puts the jobs of this user: the "Out" setting of its
// configuration, with ${HOME} and ${USER} filled in.
fs::path CupsPdfOutputFolder() {
    const passwd* user = getpwuid(getuid());
    const std::string home = user ? user->pw_dir : "", name = user ? user->pw_name : "";
    std::string folder = "/var/spool/cups-pdf/${USER}";
    std::ifstream conf("/etc/cups/cups-pdf.conf");
    for (std::string line; std::getline(conf, line);)
        if (line.rfind("Out ", 0) == 0) folder = line.substr(4);
    folder = std::regex_replace(folder, std::regex(R"(\$\{HOME\})"), home);
    folder = std::regex_replace(folder, std::regex(R"(\$\{USER\})"), name);
    return folder;
}

struct Raster {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

// The PDF's one page rendered by poppler at a low resolution.
Raster Render(const fs::path& pdf, const fs::path& folder) {
    Raster r;
    const fs::path root = folder / "page";
    Shell("pdftoppm -r 40 -singlefile '" + pdf.string() + "' '" + root.string() + "'");
    std::ifstream in(root.string() + ".ppm", std::ios::binary);
    std::string magic;
    int maximum = 0;
    in >> magic >> r.width >> r.height >> maximum;
    in.get();
    if (magic != "P6" || maximum != 255) return {};
    r.rgb.resize(static_cast<size_t>(r.width) * r.height * 3);
    in.read(reinterpret_cast<char*>(r.rgb.data()), static_cast<std::streamsize>(r.rgb.size()));
    return r;
}

fs::path NewestPdf(const fs::path& folder, fs::file_time_type notBefore) {
    fs::path newest;
    fs::file_time_type newestTime = notBefore;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        if (e.path().extension() != ".pdf") continue;
        const auto t = e.last_write_time(ec);
        if (!ec && t >= newestTime) {
            newest = e.path();
            newestTime = t;
        }
    }
    return newest;
}

}  // namespace

TEST(Print, GraphPrintsOnOneLandscapePage) {
    platform::testing::StartHeadless();
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull()) GTEST_SKIP() << "no default printer";
    const std::string queue = printer.printerName().toStdString();
    if (Shell("lpstat -v '" + queue + "' 2>/dev/null").find("cups-pdf:") == std::string::npos)
        GTEST_SKIP() << "the default printer " << queue << " is not a cups-pdf queue";
    const fs::path folder = CupsPdfOutputFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);

    // A red trace along the chart's X axis: on paper it must run along the
    // sheet's long side, whether the sheet itself lies wide or is turned.
    TChartSeries* trace = Form1->Chart1->GetSeries(0);
    DynamicArray<double> xs, ys;
    xs.set_length(1000);
    ys.set_length(1000);
    for (int i = 0; i < 1000; ++i) {
        xs[i] = i;
        ys[i] = 0;
    }
    trace->XValues->SetValueArray(xs);
    trace->XValues->SetCount(1000);
    trace->YValues->SetValueArray(ys);
    trace->YValues->SetCount(1000);
    trace->SetSeriesColor(RGBColor(255, 0, 0));
    trace->SetActive(true);
    Form1->Chart1->GetLeftAxis()->SetMinMax(-1, 1);
    Form1->Print->SetEnabled(true);
    // A file written from now on is this job's; the folder's clock is the file system's.
    const fs::path marker = folder / ".print-test-marker";
    std::ofstream(marker).put('x');
    const fs::file_time_type start = fs::last_write_time(marker);
    fs::remove(marker);

    platform::testing::UserClickMenu(Form1->Print);
    EXPECT_TRUE(platform::testing::TakeMessages().empty());

    ASSERT_TRUE(WaitFor([&] { return Shell("lpstat -o '" + queue + "' 2>/dev/null").empty(); }))
        << "the job stays in the queue";
    fs::path pdf;
    ASSERT_TRUE(WaitFor([&] { return !(pdf = NewestPdf(folder, start)).empty(); })) << "no PDF in " << folder;

    const std::string info = Shell("pdfinfo '" + pdf.string() + "'");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))"))) << info;
    EXPECT_EQ(m[1], "1");

    // The sheet as poppler shows it, its rotation applied.
    testsupport::TempDir scratch;
    const Raster page = Render(pdf, scratch.Path());
    ASSERT_GT(page.width, 0) << "poppler cannot render " << pdf;
    // The most red pixels in any one row and in any one column.
    std::vector<int> perRow(page.height), perColumn(page.width);
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            const unsigned char* p = &page.rgb[(static_cast<size_t>(y) * page.width + x) * 3];
            if (p[0] > 180 && p[1] < 90 && p[2] < 90) ++perRow[y], ++perColumn[x];
        }
    const int alongRow = *std::max_element(perRow.begin(), perRow.end());
    const int alongColumn = *std::max_element(perColumn.begin(), perColumn.end());
    ASSERT_GT(std::max(alongRow, alongColumn), std::min(page.width, page.height) / 4)
        << "no trace on the page";
    const bool sheetIsWide = page.width > page.height;
    EXPECT_EQ(sheetIsWide, alongRow > alongColumn) << "the chart's X axis runs along the short side: portrait";
    fs::remove(pdf, ec);
}
