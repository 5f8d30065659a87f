#include "platform/qt/resource_images.h"

#include <climits>
#include <map>
#include <memory>

#include "platform/qt/handle_objects.h"
#include "res/images.h"

namespace platform {
namespace {

QImage Decode(const res::ImageData& data) {
    if (data.bytes == nullptr || data.size == 0 || data.size > size_t(INT_MAX)) {
        return {};
    }
    return QImage::fromData(data.bytes, int(data.size));
}

std::unique_ptr<IconObject> DecodeIcon(int id) {
    const res::IconData* data = res::FindIcon(id);
    if (data == nullptr) {
        return nullptr;
    }
    auto icon = std::make_unique<IconObject>();
    for (size_t i = 0; i < data->count; ++i) {
        const QImage image = Decode(data->images[i]);
        if (!image.isNull()) {
            icon->icon.addPixmap(QPixmap::fromImage(image));
        }
    }
    return icon->icon.isNull() ? nullptr : std::move(icon);
}

}  // namespace

HICON FindIcon(int id) {
    // Never destroyed: icons stay valid for windows that outlive everything else.
    static auto* decoded = new std::map<int, std::unique_ptr<IconObject>>;
    auto found = decoded->find(id);
    if (found == decoded->end()) {
        found = decoded->emplace(id, DecodeIcon(id)).first;
    }
    return found->second.get();
}

QImage LoadImageResource(int id) {
    const res::ImageData* data = res::FindImage(id);
    return data != nullptr ? Decode(*data) : QImage();
}

}  // namespace platform
