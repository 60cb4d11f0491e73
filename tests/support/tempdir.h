#pragma once
// A folder of its own for one test: made empty when created, removed with everything in it
// when the test ends. Every instance has its own name (process and counter), so two folders
// of one test never share their files.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace testsupport {

class TempDir {
public:
    explicit TempDir(std::string_view prefixo = "obx_test") {
        path_ =
            std::filesystem::temp_directory_path() /
            (std::string(prefixo) + "-" + std::to_string(::getpid()) + "-" + std::to_string(++contador()));
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view nome) const { return path_ / nome; }
    // The path of a file in the folder, as text.
    std::string file(std::string_view nome) const { return (path_ / nome).string(); }
    // Names of the files in the folder, sorted (a failed run must leave no temporary file behind).
    std::vector<std::string> arquivos() const {
        std::vector<std::string> v;
        for (const auto& e : std::filesystem::directory_iterator(path_))
            v.push_back(e.path().filename().string());
        std::sort(v.begin(), v.end());
        return v;
    }

private:
    static int& contador() {
        static int n = 0;
        return n;
    }
    std::filesystem::path path_;
};

} // namespace testsupport
