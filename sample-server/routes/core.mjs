// Login, health and the loopback update endpoint: the calls made before
// (or without) a key.
import { keyMatches } from '../lib/auth.mjs';
import { fail, json, noContent } from '../lib/http.mjs';
import { text } from '../lib/validate.mjs';

export function register(router, { key }) {
  router.post('/api/auth/login', async (ctx) => {
    const body = await ctx.json();
    const token = text(body, 'token', { required: true, max: 4096 });
    return keyMatches(key, token) ? json({ ok: true }) : fail(401, 'Неверный ключ доступа');
  }, { open: true });

  router.get('/api/health', (ctx) => json({ status: 'ok', server: 'morvessa-sample', time: new Date(ctx.now).toISOString() }), { open: true });

  // This server offers no program updates: the desktop updater reads 204
  // as "nothing newer".
  router.get('/api/app/update/:target/:version', () => noContent(), { open: true });
}
