#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/errors.h"
#include "platform/office/opener.h"

using namespace platform;
using namespace platform::office;
namespace fs = std::filesystem;

TEST(OfficeOpener, HandsTheFileToTheOpenerOrSaysWhyNot) {
    fs::path file = fs::temp_directory_path() / "obx_opener_teste.xlsx";
    std::ofstream(file) << "x";
    std::string opened;
    setFileOpener([&](const std::string& p) {
        opened = p;
        return true;
    });
    openInOfficeProgram(file.string());
    EXPECT_EQ(opened, file.string());

    setFileOpener([](const std::string&) { return false; });
    try {
        openInOfficeProgram(file.string());
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Nenhum programa instalado para abrir o arquivo " + file.string() + ".");
    }
    opened.clear();
    setFileOpener([&](const std::string& p) {
        opened = p;
        return true;
    });
    EXPECT_THROW(openInOfficeProgram((fs::temp_directory_path() / "obx_nao_existe.xlsx").string()), Error);
    EXPECT_TRUE(opened.empty());
    setFileOpener(nullptr);
    fs::remove(file);
}
