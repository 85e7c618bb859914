// The functions of libzip this program calls, each forwarding to libzip loaded when a zip archive is
// first read. Linked directly, libzip brings libcrypto (for encrypted archives, which this program
// never reads), whose relocations alone were a quarter of the page faults of a program start that
// reads no zip archive at all (the table reader, `grenlow --help`). The program links no libzip of
// its own: these definitions are the ones its code and its static libraries reach.
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

#ifndef KG_LIBZIP_SONAME
#define KG_LIBZIP_SONAME "libzip.so.4"
#endif

namespace {

// libzip, loaded on first use. A program without it cannot read any deck or workbook: it stops with
// the loader's reason, as it would have stopped at its start when it linked the library.
void* Library()
{
    static void* const library = [] {
        void* handle = dlopen(KG_LIBZIP_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            std::fprintf(stderr, "%s cannot be loaded: %s\n", KG_LIBZIP_SONAME, dlerror());
            std::abort();
        }
        return handle;
    }();
    return library;
}

template <class F>
F Find(const char* name)
{
    void* function = dlsym(Library(), name);
    if (!function) {
        std::fprintf(stderr, "%s has no function %s\n", KG_LIBZIP_SONAME, name);
        std::abort();
    }
    return reinterpret_cast<F>(function);
}

} // namespace

extern "C" {

void zip_error_init(zip_error_t* error)
{
    static const auto f = Find<decltype(&zip_error_init)>("zip_error_init");
    f(error);
}

void zip_error_init_with_code(zip_error_t* error, int code)
{
    static const auto f = Find<decltype(&zip_error_init_with_code)>("zip_error_init_with_code");
    f(error, code);
}

void zip_error_fini(zip_error_t* error)
{
    static const auto f = Find<decltype(&zip_error_fini)>("zip_error_fini");
    f(error);
}

const char* zip_error_strerror(zip_error_t* error)
{
    static const auto f = Find<decltype(&zip_error_strerror)>("zip_error_strerror");
    return f(error);
}

zip_source_t* zip_source_buffer_create(const void* data, zip_uint64_t length, int freep, zip_error_t* error)
{
    static const auto f = Find<decltype(&zip_source_buffer_create)>("zip_source_buffer_create");
    return f(data, length, freep, error);
}

void zip_source_free(zip_source_t* source)
{
    static const auto f = Find<decltype(&zip_source_free)>("zip_source_free");
    f(source);
}

zip_t* zip_open_from_source(zip_source_t* source, int flags, zip_error_t* error)
{
    static const auto f = Find<decltype(&zip_open_from_source)>("zip_open_from_source");
    return f(source, flags, error);
}

zip_t* zip_fdopen(int fd, int flags, int* error)
{
    static const auto f = Find<decltype(&zip_fdopen)>("zip_fdopen");
    return f(fd, flags, error);
}

void zip_discard(zip_t* archive)
{
    static const auto f = Find<decltype(&zip_discard)>("zip_discard");
    f(archive);
}

const char* zip_strerror(zip_t* archive)
{
    static const auto f = Find<decltype(&zip_strerror)>("zip_strerror");
    return f(archive);
}

zip_int64_t zip_get_num_entries(zip_t* archive, zip_flags_t flags)
{
    static const auto f = Find<decltype(&zip_get_num_entries)>("zip_get_num_entries");
    return f(archive, flags);
}

const char* zip_get_name(zip_t* archive, zip_uint64_t index, zip_flags_t flags)
{
    static const auto f = Find<decltype(&zip_get_name)>("zip_get_name");
    return f(archive, index, flags);
}

void zip_stat_init(zip_stat_t* stat)
{
    static const auto f = Find<decltype(&zip_stat_init)>("zip_stat_init");
    f(stat);
}

int zip_stat_index(zip_t* archive, zip_uint64_t index, zip_flags_t flags, zip_stat_t* stat)
{
    static const auto f = Find<decltype(&zip_stat_index)>("zip_stat_index");
    return f(archive, index, flags, stat);
}

zip_file_t* zip_fopen_index(zip_t* archive, zip_uint64_t index, zip_flags_t flags)
{
    static const auto f = Find<decltype(&zip_fopen_index)>("zip_fopen_index");
    return f(archive, index, flags);
}

zip_int64_t zip_fread(zip_file_t* file, void* buffer, zip_uint64_t length)
{
    static const auto f = Find<decltype(&zip_fread)>("zip_fread");
    return f(file, buffer, length);
}

int zip_fclose(zip_file_t* file)
{
    static const auto f = Find<decltype(&zip_fclose)>("zip_fclose");
    return f(file);
}

const char* zip_file_strerror(zip_file_t* file)
{
    static const auto f = Find<decltype(&zip_file_strerror)>("zip_file_strerror");
    return f(file);
}

} // extern "C"
