// Writes seed inputs for fuzz_userdata into the folder given as argv[1]: load replies of the kinds
// the service sends and a few it should not.
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2)
        return 1;
    const std::vector<std::string> seeds = {
        "{\"Type\": 2}",
        "{\"Type\": 1, \"data\": {\"WhisperBlockList\": [\"b\", \"a\", \"b\"]}}",
        "{\"Type\": 1, \"data\": {\"WhisperBlockList\": null}}",
        "{\"Type\": 1, \"data\": {\"WhisperBlockList\": [7, {}, \"b\"]}}",
        "{\"Type\": \"1\", \"data\": []}",
        "// a comment\n{\"Type\": 1.0, \"data\": {\"WhisperBlockList\": [\"\\u00e9\"]}}",
        "[[[[[[[[[[]]]]]]]]]]",
    };
    int i = 0;
    for (const auto& s : seeds)
        std::ofstream(std::string(argv[1]) + "/seed" + std::to_string(i++), std::ios::binary) << s;
    return 0;
}
