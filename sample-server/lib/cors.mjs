// Cross-origin rules for the page's origins: the development server, any
// loopback page, and the desktop shell's embedded scheme.
const FIXED = new Set(['http://localhost:5173', 'app://localhost']);
const LOOPBACK = /^http:\/\/(127\.0\.0\.1|localhost|\[::1\])(:\d{1,5})?$/;

export const ALLOWED_METHODS = 'GET, POST, PUT, PATCH, DELETE, OPTIONS';
const ALLOWED_HEADERS = ['authorization', 'content-type', 'accept', 'accept-language'];

function allowedOrigin(origin) {
  if (typeof origin !== 'string') return null;
  return FIXED.has(origin) || LOOPBACK.test(origin) ? origin : null;
}

// Headers every answer to an allowed origin carries, errors included: the
// page must be able to read a 401 or a 422 to act on it.
export function corsHeaders(origin) {
  const allowed = allowedOrigin(origin);
  const headers = { Vary: 'Origin' };
  if (allowed) {
    headers['Access-Control-Allow-Origin'] = allowed;
    headers['Access-Control-Expose-Headers'] = 'Content-Disposition, Content-Length, Content-Type';
  }
  return headers;
}

// Answers a preflight. Returns null when the request asks for something the
// server does not allow, so the caller can refuse it.
export function preflightHeaders(req) {
  const origin = allowedOrigin(req.headers.origin);
  if (!origin) return null;
  const method = String(req.headers['access-control-request-method'] ?? '').toUpperCase();
  if (!ALLOWED_METHODS.split(', ').includes(method)) return null;
  const requested = String(req.headers['access-control-request-headers'] ?? '')
    .split(',')
    .map((h) => h.trim().toLowerCase())
    .filter(Boolean);
  if (requested.some((h) => !ALLOWED_HEADERS.includes(h))) return null;
  const headers = {
    ...corsHeaders(origin),
    'Access-Control-Allow-Methods': ALLOWED_METHODS,
    'Access-Control-Allow-Headers': ALLOWED_HEADERS.join(', '),
    'Access-Control-Max-Age': '600',
  };
  // Chromium asks before a page reaches a more private address space.
  if (req.headers['access-control-request-private-network'] === 'true') {
    headers['Access-Control-Allow-Private-Network'] = 'true';
  }
  return headers;
}
