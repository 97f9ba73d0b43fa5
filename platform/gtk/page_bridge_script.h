/*
 * Builds the script that links the page with the shell. Commands go out through invoke, which
 * returns a promise; events come in through __MORVESSA_DELIVER__, which passes them to the
 * handlers added with listen. The window-buttons event is the exception: it sets two CSS variables
 * and reaches no listener. Presses on the drag region and changes of language, theme or modal
 * state are posted as short texts, which window_message in gtk_shell.cpp reads, so both sides must
 * change together.
 */
#pragma once

// Injected into the page at document start, before any page script runs.

#include <string>

namespace morvessa::platform::gtk {

// Tells the page's title bar where the window buttons are, so it leaves room for them.
inline constexpr const char* window_buttons_event = "morvessa-window-buttons";

// `token` goes with every command; only this script knows it.
inline std::string page_bridge_script(const std::string& token) {
    // The token is pasted into a quoted JavaScript string, so it must hold no quote, backslash or
    // line break; hex digits fit. A second run in the same window stops at the first check. Each
    // listen call wraps its handler in an entry of its own, so one function added twice is removed
    // separately, and delivery walks a copy of the set, so handlers may unsubscribe meanwhile.
    // With atEnd true and width 88 the start variable is 0px and the end 88px. "buttons" is posted
    // after the delivery function exists, so the answer finds it.
    return R"JS((() => {
  if (window.__MORVESSA__) return;
  const native = window.webkit.messageHandlers;
  const listeners = new Map();
  const token = ')JS" +
           token + R"JS(';

  // The arguments travel as JSON text made here, so anything that cannot become JSON (a
  // function, a cycle, a throwing getter, nesting too deep) settles the call at once instead
  // of being dropped on the way. Bytes lose their type in JSON, so they are flagged for the
  // shell to refuse. Rejections arrive as Error objects; the page receives the plain text.
  const notJson = 'аргументы не являются объектом JSON';
  const isBytes = (value) => value instanceof ArrayBuffer || ArrayBuffer.isView(value);
  const invoke = (name, args) => {
    let message;
    try {
      const bytes = isBytes(args);
      const text = args === undefined || bytes ? '{}' : JSON.stringify(args);
      if (typeof text !== 'string') return Promise.reject(notJson);
      message = { name: String(name), args: text, bytes, token };
    } catch {
      return Promise.reject(notJson);
    }
    return native.morvessa_invoke.postMessage(message).catch((error) => {
      throw error instanceof Error ? error.message : error;
    });
  };

  const listen = (event, handler) => {
    let set = listeners.get(event);
    if (!set) listeners.set(event, (set = new Set()));
    const entry = { handler };
    set.add(entry);
    return () => set.delete(entry);
  };

  Object.defineProperty(window, '__MORVESSA__', { value: Object.freeze({ invoke, listen }) });
  // The title bar keeps clear of the window buttons: which side, and how wide.
  const placeButtons = ({ atEnd, width }) => {
    const style = document.documentElement.style;
    style.setProperty('--window-buttons-start', `${atEnd ? 0 : width}px`);
    style.setProperty('--window-buttons-end', `${atEnd ? width : 0}px`);
  };

  Object.defineProperty(window, '__MORVESSA_DELIVER__', {
    value: (event, payload) => {
      if (event === ')JS" +
           std::string(window_buttons_event) + R"JS(') return placeButtons(payload);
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

  // The window's own parts follow the page: its language, its theme and its modal dialogs.
  let chrome = '';
  const reportChrome = () => {
    const root = document.documentElement;
    const state = JSON.stringify({
      english: root.lang === 'en',
      dark: root.dataset.theme === 'dark',
      modal: document.querySelector('[aria-modal="true"]') !== null,
    });
    if (state === chrome) return;
    chrome = state;
    native.morvessa_window.postMessage('chrome ' + state);
  };
  new MutationObserver(reportChrome).observe(document.documentElement, {
    subtree: true,
    childList: true,
    attributes: true,
    attributeFilter: ['lang', 'data-theme', 'aria-modal'],
  });

  native.morvessa_window.postMessage('buttons');
  native.morvessa_ready.postMessage(null);
})();)JS";
}

} // namespace morvessa::platform::gtk
