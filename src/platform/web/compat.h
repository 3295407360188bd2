#pragma once
// Included first in every file of the web build (wasm32-wasi, see CMakeLists.txt). The wasi
// libc++ has neither file streams nor filesystem operations and no exception support; this
// fills in the few pieces the shared runtime uses, so that code compiles unchanged.
//
// Exceptions: a `throw` reports its message on stderr and stops the module (the page shows
// the error); a `catch` block is never entered. Shipped content is checked by `tinsel check`,
// so the throwing paths (malformed scene files) are not reached by a release build.
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <exception>
#include <filesystem>
#include <istream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <system_error>

namespace tinsel_web {
struct Thrower {
    [[noreturn]] friend void operator<<(Thrower, const std::exception& e) {
        std::fprintf(stderr, "fatal: %s\n", e.what());
        std::abort();
    }
};
// Gives a `catch (const T& e)` block something to bind; never reached.
struct Never {
    template <class T>
    [[noreturn]] operator T&() const {
        std::abort();
    }
};
}  // namespace tinsel_web

#define try if (true)
#define catch(...) else for (__VA_ARGS__ = ::tinsel_web::Never{}; false;)
#define throw ::tinsel_web::Thrower{} <<

_LIBCPP_BEGIN_NAMESPACE_STD

/// Reads the whole file at once: content files are small.
template <class C, class T>
class basic_ifstream : public basic_istream<C, T> {
public:
    explicit basic_ifstream(const filesystem::path& file) : basic_istream<C, T>(&buf_) {
        if (FILE* f = std::fopen(file.c_str(), "rb")) {
            std::basic_string<C, T> data;
            C chunk[8192];
            size_t n;
            while ((n = std::fread(chunk, sizeof(C), 8192, f)) > 0) data.append(chunk, n);
            std::fclose(f);
            buf_.str(std::move(data));
            open_ = true;
        } else {
            this->setstate(ios_base::failbit);
        }
    }
    /// Files are always read as bytes, so the mode changes nothing.
    basic_ifstream(const filesystem::path& file, ios_base::openmode) : basic_ifstream(file) {}
    bool is_open() const { return open_; }

private:
    basic_stringbuf<C, T> buf_;
    bool open_ = false;
};

_LIBCPP_END_NAMESPACE_STD

_LIBCPP_BEGIN_NAMESPACE_FILESYSTEM

inline bool is_regular_file(const path& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
inline bool is_regular_file(const path& p, error_code& ec) {
    ec.clear();
    return is_regular_file(p);
}
inline bool is_directory(const path& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
inline bool is_directory(const path& p, error_code& ec) {
    ec.clear();
    return is_directory(p);
}
inline bool exists(const path& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}
inline bool exists(const path& p, error_code& ec) {
    ec.clear();
    return exists(p);
}

class directory_entry {
public:
    directory_entry() = default;
    explicit directory_entry(path p) : path_(std::move(p)) {}
    const filesystem::path& path() const { return path_; }
    bool is_regular_file() const { return filesystem::is_regular_file(path_); }
    bool is_regular_file(error_code& ec) const { return filesystem::is_regular_file(path_, ec); }
    bool is_directory() const { return filesystem::is_directory(path_); }

private:
    filesystem::path path_;
};

/// Lists a folder once, when made; an unreadable folder is empty with `ec` set.
class directory_iterator {
public:
    directory_iterator() = default;
    explicit directory_iterator(const path& dir) {
        error_code ec;
        read(dir, ec);
    }
    directory_iterator(const path& dir, error_code& ec) { read(dir, ec); }
    const directory_entry& operator*() const { return (*entries_)[at_]; }
    const directory_entry* operator->() const { return &(*entries_)[at_]; }
    directory_iterator& operator++() {
        if (++at_ >= entries_->size()) entries_.reset();
        return *this;
    }
    bool operator==(const directory_iterator& o) const { return !entries_ && !o.entries_; }
    bool operator!=(const directory_iterator& o) const { return !(*this == o); }

private:
    void read(const path& dir, error_code& ec) {
        ec.clear();
        DIR* d = ::opendir(dir.c_str());
        if (!d) {
            ec = error_code(errno, generic_category());
            return;
        }
        auto list = std::make_shared<std::vector<directory_entry>>();
        while (dirent* e = ::readdir(d)) {
            std::string name = e->d_name;
            if (name != "." && name != "..") list->emplace_back(dir / name);
        }
        ::closedir(d);
        if (!list->empty()) entries_ = std::move(list);
    }
    std::shared_ptr<std::vector<directory_entry>> entries_;
    size_t at_ = 0;
};
inline directory_iterator begin(directory_iterator it) { return it; }
inline directory_iterator end(const directory_iterator&) { return {}; }

_LIBCPP_END_NAMESPACE_FILESYSTEM
