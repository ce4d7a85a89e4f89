#include "texture_store.h"

#include <cstdio>

#include "image_codec.h"

namespace eng {

Texture::Texture(SDL_Renderer* renderer, Image image, bool smooth)
    : renderer_(renderer), smooth_(smooth), opaque_(IsOpaque(image)), width_(image.width), height_(image.height) {
  images_.push_back(std::move(image));
  levels_.push_back(MakeLevel(images_[0]));
}

Texture::~Texture() {
  for (SDL_Texture* t : levels_)
    if (t != nullptr) SDL_DestroyTexture(t);
}

SDL_Texture* Texture::MakeLevel(const Image& image) const {
  // Drawing in software, an opaque picture in the canvas's own format is
  // copied row by row instead of converted pixel by pixel. The pixels are the
  // same 32-bit words either way.
  const Uint32 format = !smooth_ && opaque_ ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
  SDL_Texture* t = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
  if (t == nullptr) return nullptr;
  SDL_UpdateTexture(t, nullptr, image.pixels.data(), image.width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  return t;
}

SDL_Texture* Texture::ForSize(int dest_width, int dest_height) {
  if (!valid()) return nullptr;
  size_t level = 0;
  for (;;) {
    const int w = images_[level].width / 2;
    const int h = images_[level].height / 2;
    if (w < dest_width || h < dest_height || w < 1 || h < 1) break;
    if (level + 1 == images_.size()) {
      images_.push_back(Resample(images_[level], w, h));
      levels_.push_back(MakeLevel(images_.back()));
    }
    if (levels_[level + 1] == nullptr) break;
    ++level;
  }
  return levels_[level];
}

// A picture that cannot be read is reported and the game goes on without it.
int TextureStore::CreateFromFile(const std::string& path) {
  Image image;
  std::string why;
  if (!LoadImageFile(path, &image, &why)) {
    std::fprintf(stderr, "Morv World engine: picture %s not loaded: %s\n", path.c_str(), why.c_str());
    return 0;
  }
  return Create(std::move(image));
}

int TextureStore::CreateFromMemory(const void* data, size_t size) {
  Image image;
  std::string why;
  if (!DecodeImage(data, size, &image, &why)) {
    std::fprintf(stderr, "Morv World engine: picture from memory (%zu bytes) not loaded: %s\n", size, why.c_str());
    return 0;
  }
  return Create(std::move(image));
}

int TextureStore::Create(Image image) {
  if (renderer_ == nullptr || image.Empty()) return 0;
  auto texture = std::make_unique<Texture>(renderer_, std::move(image), smooth_);
  if (!texture->valid()) return 0;
  return textures_.Add(std::move(texture));
}

}  // namespace eng
