#pragma once

#include "game/velagui/ViewModel.h"

namespace Zelkova {

/// A screen of the home scene that remembers which one opened it, and goes back there.
class MenuScreen : public ViewModel {
public:
    static void Describe(engine::TypeBuilder<MenuScreen>& type);

    ViewModel* ShownFrom() const { return _shownFrom; }
    void SetShownFrom(ViewModel* opener) { _shownFrom = opener; }
    /// Does nothing when no screen opened it.
    virtual void Dismiss();

protected:
    /// Makes way for `screen`, if there is one.
    void Open(MenuScreen* screen);

    /// Stores the value behind a property and announces it.
    template <class T>
    void Announce(std::string_view propertyName, T& field, std::type_identity_t<T> value) {
        field = std::move(value);
        RaisePropertyChanged(propertyName, field);
    }

private:
    engine::Ref<ViewModel> _shownFrom;
};

} // namespace Zelkova
