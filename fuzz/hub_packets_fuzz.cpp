// The packet decoder on arbitrary bytes: no read past the packet, no crash.

#include "bridge/Packets.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto packet = penta::DecodePacket({data, size});
    if (packet) {
        // Touch every span the decoder handed out so that ASan checks its bounds.
        std::visit(
            [](const auto& m) {
                if constexpr (requires { m.Data; }) {
                    volatile std::uint8_t sum = 0;
                    for (std::uint8_t b : m.Data) sum = std::uint8_t(sum + b);
                }
            },
            *packet);
    }
    return 0;
}
