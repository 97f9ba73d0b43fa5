#pragma once

// Injected into the page at document start, before any page script runs.

namespace morvessa::platform::gtk {

inline constexpr const char* page_bridge_script = R"JS((() => {
  if (window.__MORVESSA__) return;
  const native = window.webkit.messageHandlers;
  const listeners = new Map();

  // Bytes lose their type on the way to the shell, so they are flagged here for it to refuse.
  // Rejections arrive as Error objects; the page receives the plain text.
  const isBytes = (value) => value instanceof ArrayBuffer || ArrayBuffer.isView(value);
  const invoke = (name, args) =>
    native.morvessa_invoke
      .postMessage({
        name: String(name),
        args: args === undefined ? {} : isBytes(args) ? null : args,
        bytes: isBytes(args),
      })
      .catch((error) => {
        throw error instanceof Error ? error.message : error;
      });

  const listen = (event, handler) => {
    let set = listeners.get(event);
    if (!set) listeners.set(event, (set = new Set()));
    const entry = { handler };
    set.add(entry);
    return () => set.delete(entry);
  };

  Object.defineProperty(window, '__MORVESSA__', { value: Object.freeze({ invoke, listen }) });
  Object.defineProperty(window, '__MORVESSA_DELIVER__', {
    value: (event, payload) => {
      for (const entry of [...(listeners.get(event) || [])]) {
        try {
          entry.handler(payload);
        } catch (error) {
          console.error(error);
        }
      }
    },
  });

  // The page draws its own title bar; a press on it (not on its controls) moves the window.
  const controls = 'button, a, input, textarea, select, [role="button"], [data-no-drag]';
  document.addEventListener(
    'mousedown',
    (event) => {
      if (event.button !== 0 || !(event.target instanceof Element)) return;
      if (!event.target.closest('[data-drag-region]') || event.target.closest(controls)) return;
      native.morvessa_window.postMessage(event.detail === 2 ? 'toggle-maximize' : 'drag');
    },
    true,
  );

  native.morvessa_ready.postMessage(null);
})();)JS";

} // namespace morvessa::platform::gtk
