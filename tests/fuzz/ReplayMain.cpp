// The ordinary builds' driver for the fuzz harnesses: feeds every file of the given folders (or the given
// files) to the harness once, so the inputs that once broke a loader stay fixed in every test run. The
// clang fuzzing build links libFuzzer's own driver instead.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Under AddressSanitizer one allocation above 256 MB fails the replay, as libFuzzer's memory limit fails
// a fuzzing run: a small input that asks for that much is a fault even where the machine could give it.
extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=256"; }

namespace {

void replay(const std::filesystem::path& file, int& count) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  ++count;
}

}  // namespace

int main(int argc, char** argv) {
  int count = 0;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path path(argv[i]);
    if (std::filesystem::is_directory(path)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
        if (entry.is_regular_file()) replay(entry.path(), count);
      }
    } else if (std::filesystem::is_regular_file(path)) {
      replay(path, count);
    } else {
      std::fprintf(stderr, "fuzz replay: %s is neither a file nor a folder\n", argv[i]);
      return 2;
    }
  }
  if (count == 0) {
    std::fprintf(stderr, "fuzz replay: no inputs\n");
    return 2;
  }
  std::printf("fuzz replay: %d inputs, none broke the loader\n", count);
  return 0;
}
