// Animations run only while someone can see them. While the window is hidden or minimised
// the document carries a class under which base.css holds every animation still; timers and
// requests go on as before (the native worker and the pollers rely on them).

export const PAGE_HIDDEN_CLASS = 'is-page-hidden';

function mark(): void {
  document.documentElement.classList.toggle(
    PAGE_HIDDEN_CLASS,
    document.visibilityState !== 'visible',
  );
}

export function watchPageVisibility(): void {
  mark();
  document.addEventListener('visibilitychange', mark);
}
