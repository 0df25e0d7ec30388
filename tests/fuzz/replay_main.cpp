// Runs a fuzz target over files and folders of inputs, once each, for
// builds without libFuzzer: the seed corpora become ordinary tests.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size);

namespace {

void RunOne(const std::filesystem::path &file) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)),
                    std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.data()),
                         bytes.size());
}

} // namespace

int main(int argc, char **argv) {
  std::size_t inputs = 0;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path at(argv[i]);
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(at)) {
      for (const auto &entry : std::filesystem::directory_iterator(at))
        if (entry.is_regular_file()) files.push_back(entry.path());
    } else {
      files.push_back(at);
    }
    for (const auto &file : files) {
      RunOne(file);
      ++inputs;
    }
  }
  std::printf("%zu inputs ran\n", inputs);
  return inputs > 0 ? 0 : 1;
}
