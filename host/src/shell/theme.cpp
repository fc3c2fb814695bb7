// The app's two themes on the native side. The page's own colours (index.html) decide: the view is
// filled with the page's background before it paints, so no light frame shows before the dark page.
#include <string>

#include "shell/parts.hpp"

namespace kivo::shell {
namespace {

struct Palette {
  const char* bg;       // --bg of the page
  const char* surface;  // --surface
  const char* text;     // --text
  const char* text2;    // --text2
  const char* green;    // --green
  const char* border;
};

constexpr Palette kDark{"#0A0E14", "#0F1520", "#F4F7FB", "#AEB9C7", "#2ED8A3", "#1D2736"};
constexpr Palette kLight{"#EEF1F6", "#FFFFFF", "#0E1622", "#45515F", "#0FA97C", "#D3DCE8"};

bool dark = true;
GtkCssProvider* provider = nullptr;

std::string css_for(const Palette& p) {
  const std::string bg = p.bg, surface = p.surface, text = p.text, text2 = p.text2, green = p.green;
  return "window.kivo-main { background-color: " + bg +
         "; }\n"
         "window.kivo-dialog { background-color: " +
         surface + "; color: " + text +
         "; }\n"
         "window.kivo-dialog .kivo-message { color: " +
         text +
         "; font-size: 15px; }\n"
         "window.kivo-dialog button { min-height: 34px; border-radius: 10px; }\n"
         "window.kivo-dialog button.kivo-accept { background: " +
         green +
         "; color: #0B1018; font-weight: bold; }\n"
         "window.kivo-dialog button.kivo-cancel { color: " +
         text2 +
         "; }\n"
         "box.kivo-recovery { background-color: " +
         bg + "; color: " + text +
         "; }\n"
         "box.kivo-recovery button { background: " +
         green + "; color: #0B1018; font-weight: bold; }\n";
}

}  // namespace

void apply_theme(WebKitWebView* view, std::string_view theme) {
  dark = theme != "light";
  const Palette& palette = dark ? kDark : kLight;
  GdkRGBA bg;
  gdk_rgba_parse(&bg, palette.bg);
  if (view != nullptr) webkit_web_view_set_background_color(view, &bg);
  // The toolkit's own dark variant for what WebKit draws with GTK widgets (the select popups).
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", dark ? TRUE : FALSE, nullptr);
  const std::string css = css_for(palette);
  if (provider == nullptr) {
    provider = gtk_css_provider_new();
    gtk_style_context_add_provider_for_display(gdk_display_get_default(), GTK_STYLE_PROVIDER(provider),
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  }
  gtk_css_provider_load_from_data(provider, css.c_str(), static_cast<gssize>(css.size()));
}

}  // namespace kivo::shell
