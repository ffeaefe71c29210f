/*
 * Hides the image at the start of a pass, loads the pictures in a detached task and shows the
 * result in Show. _isLoading allows one load at a time, from UpdateView until Show.
 */
#include "bindings/QelBindSprite.h"

#include "bindings/BindingLog.h"
#include "engine/Log.h"

namespace qel {

QelBindSprite::QelBindSprite()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindSprite::Awake()
{
    QEL_HOTFIX_OVERRIDE(QelBindMultiple, Awake);
    QelBindMultiple::Awake();
    if (!Img)
        Img = GetComponent<engine::Image>();
    if (!Img)
        LogMissingPart(*this, "Image");
}

void QelBindSprite::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindMultiple, UpdateView);
    QelBindMultiple::UpdateView();
    if (engine::Image* image = Img.Get())
        image->set_enabled(false);
    if (_isLoading)
        return;
    const auto names = PictureNames(Values);
    if (!names)
        return;
    // Set before the load starts: if the load finished at once, Show would clear the flag first,
    // and setting it afterwards would block later passes.
    _isLoading = true;
    Load(engine::Ref<QelBindSprite>(*this), names->first, names->second).Detach();
}

// The names are taken by value because the task can outlive the caller's locals, and self is
// checked after the wait because the binding may be gone by then.
engine::Task<void> QelBindSprite::Load(engine::Ref<QelBindSprite> self, std::string asset, std::string picture)
{
    const std::optional<TemplatePictures> loaded = co_await LoadTemplatePictures(asset);
    if (QelBindSprite* sprite = self.Get())
        sprite->Show(loaded, asset, picture);
}

void QelBindSprite::Show(const std::optional<TemplatePictures>& loaded, const std::string& asset, const std::string& picture)
{
    // Cleared before the checks, so a failed load does not block the next pass.
    _isLoading = false;
    engine::Image* image = Img.Get();
    if (!image || !loaded)
        return;
    auto sprite = loaded->pictures->GetSprite(picture);
    if (!sprite) {
        engine::Log::Error("{}: the pictures of {} hold no sprite {}", get_gameObject().get_name(), asset, picture);
        return;
    }
    image->sprite = std::move(sprite);
    image->set_enabled(true);
}

} // namespace qel
