#include "render/ErrorBox.h"

#include <SDL.h>

namespace render {

bool ErrorBox::Show(const std::string& title, const std::string& message) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

} // namespace render
