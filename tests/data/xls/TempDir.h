/*
 * Builds a directory name from the process id and a running serial, creates it empty and deletes
 * it with its contents on destruction.
 */
#pragma once
// A scratch folder per test, removed at the end.
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

struct XlsTempDir {
    std::filesystem::path path;
    XlsTempDir() {
        static int serial = 0;
        path = std::filesystem::temp_directory_path() /
               ("velxls_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        // An earlier process with the same id may have left files here.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~XlsTempDir() { std::filesystem::remove_all(path); }
    std::string File(const std::string& name) const { return (path / name).string(); }
};
