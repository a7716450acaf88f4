// Found first on the include path of the engine libraries (kernel, documents, contracts,
// the Qt Core part of platform and every report builder): they take no widget.
#error "Qt Widgets is not available below the windows: return a result and let the window show it"
