// The editor's side of the two-process tests, built from the editor's flavour of the
// segment class. Reads one command a line from standard input and answers one line:
// "ok [value]" or "err <code>". The run qualifier comes from OV_SHM_NS, as in the editor.
//
//   open params|bytes <name>   open a segment             -> ok <count>
//   lock <name>                one lock attempt           -> ok <0|1>
//   unlock <name>              release one level          -> ok <0|-1002>
//   fill <name> <byte>         bytes: every element; params: width, DT, errorText
//   status <name> <value>      publish the run status (last, release ordering)
//   read <name>                bytes: first element; params: width
//   guard <name>               1 when the guard bytes are intact
//   close <name>               destroy the segment (removes its names)
//   quit
#include <cstdint>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <variant>

#include "ovbridge/RunRecord.h"
#include "ovbridge/SharedMemSegment.h"

namespace {

using Bytes = SharedMemSegment<std::uint8_t>;
using Params = SharedMemSegment<ShMemParams>;

// The editor's build can only open.
static_assert(!std::is_constructible_v<Bytes, const char*, const ov::ShmRunQualifier&, std::uint64_t>);
static_assert(std::is_constructible_v<Bytes, const char*, const ov::ShmRunQualifier&>);

struct Segment {
    std::variant<std::unique_ptr<Bytes>, std::unique_ptr<Params>> segment;
};

template <class F>
auto visit(Segment& s, F f)
{
    return std::visit([&](auto& p) { return f(*p); }, s.segment);
}

}  // namespace

int main()
{
    const ov::ShmRunQualifier run = ov::ShmRunQualifier::fromEnvironment();
    std::map<std::string, Segment> segments;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string command, kind, name;
        in >> command;
        if (command == "quit")
            break;
        if (command == "open") {
            in >> kind >> name;
            try {
                Segment s;
                if (kind == "params")
                    s.segment = std::make_unique<Params>(name.c_str(), run);
                else
                    s.segment = std::make_unique<Bytes>(name.c_str(), run);
                const std::uint64_t count = visit(s, [](auto& seg) { return seg.count(); });
                segments.insert_or_assign(name, std::move(s));
                std::cout << "ok " << count << std::endl;
            } catch (int code) {
                std::cout << "err " << code << std::endl;
            }
            continue;
        }
        in >> name;
        auto it = segments.find(name);
        if (it == segments.end()) {
            std::cout << "err unknown segment" << std::endl;
            continue;
        }
        Segment& s = it->second;
        if (command == "lock") {
            std::cout << "ok " << visit(s, [](auto& seg) { return seg.lockSharedMem(); }) << std::endl;
        } else if (command == "unlock") {
            std::cout << "ok " << visit(s, [](auto& seg) { return seg.unlockSharedMem(); }) << std::endl;
        } else if (command == "fill") {
            int value = 0;
            in >> value;
            if (auto* bytes = std::get_if<std::unique_ptr<Bytes>>(&s.segment)) {
                std::fill_n((*bytes)->getShmData(), (*bytes)->count(), std::uint8_t(value));
            } else {
                ShMemParams& record = *std::get<std::unique_ptr<Params>>(s.segment)->getShmData();
                record.width = value;
                record.params.DT = value + 0.5;
                ov::setErrorText(record, "filled " + std::to_string(value));
            }
            std::cout << "ok" << std::endl;
        } else if (command == "status") {
            int value = 0;
            in >> value;
            ov::publishOutStatus(*std::get<std::unique_ptr<Params>>(s.segment)->getShmData(), std::uint8_t(value));
            std::cout << "ok" << std::endl;
        } else if (command == "read") {
            if (auto* bytes = std::get_if<std::unique_ptr<Bytes>>(&s.segment))
                std::cout << "ok " << int((*bytes)->getShmData()[0]) << std::endl;
            else
                std::cout << "ok " << std::get<std::unique_ptr<Params>>(s.segment)->getShmData()->width << std::endl;
        } else if (command == "guard") {
            std::cout << "ok " << visit(s, [](auto& seg) { return int(seg.guardBytesIntact()); }) << std::endl;
        } else if (command == "close") {
            segments.erase(it);
            std::cout << "ok" << std::endl;
        } else {
            std::cout << "err unknown command" << std::endl;
        }
    }
    return 0;
}
