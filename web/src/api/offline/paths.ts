// Which requests the offline store may answer from its cache, and which writes it may queue.

const CACHEABLE_MAIL = /^\/api\/emails(?:\?|\/[0-9a-f-]+(?:\/thread)?(?:\?|$))/i;

export function isCacheable(method: string, path: string): boolean {
  if (method.toUpperCase() !== 'GET') return false;
  return (
    CACHEABLE_MAIL.test(path) ||
    path.startsWith('/api/emails/unread-count') ||
    path === '/api/tasks' ||
    path.startsWith('/api/calendar/events') ||
    path === '/api/dashboard'
  );
}

const ID = '[0-9a-f-]+';
const CALENDAR_TASK = new RegExp(`^/api/calendar/tasks/${ID}$`, 'i');
const QUEUEABLE: readonly RegExp[] = [
  new RegExp(`^/api/tasks/${ID}(?:/(?:status|category|personal))?$`, 'i'),
  new RegExp(`^/api/reminders/${ID}$`, 'i'),
  new RegExp(`^/api/emails/${ID}/(?:seen|delete)$`, 'i'),
  /^\/api\/emails\/seen-all$/i,
  /^\/api\/calendar\/prefs$/i,
  /^\/api\/calendar\/events\/delete$/i,
];

export function isQueueable(method: string, path: string): boolean {
  const verb = method.toUpperCase();
  if (verb === 'GET') return false;
  if (path === '/api/tasks' || CALENDAR_TASK.test(path)) return verb === 'POST';
  return QUEUEABLE.some((pattern) => pattern.test(path));
}
