// Login and health: the calls made before a key is known.
import { keyMatches } from '../lib/auth.mjs';
import { fail, json } from '../lib/http.mjs';
import { text } from '../lib/validate.mjs';

export function register(router, { key }) {
  router.post(
    '/api/auth/login',
    async (ctx) => {
      const body = await ctx.json();
      const token = text(body, 'token', { required: true, max: 4096 });
      return keyMatches(key, token) ? json({ ok: true }) : fail(401, 'Неверный ключ доступа');
    },
    { open: true },
  );

  router.get(
    '/api/health',
    (ctx) =>
      json({ status: 'ok', server: 'morvessa-sample', time: new Date(ctx.now).toISOString() }),
    { open: true },
  );
}
