// Application settings, the mail account, the external chat models, the
// CalDAV connection, the signature logo, and the rules learned from the
// owner's edits.
import { HttpError, file, json, noContent } from '../lib/http.mjs';
import { flag, text } from '../lib/validate.mjs';
import { lesson } from '../mail/lessons.mjs';
import { schoolLogo } from '../demo/pictures.mjs';
import { readAccount, testAccount } from '../store/account.mjs';
import { saveConnection, testConnection } from '../store/caldav.mjs';
import { catalog, providerOf, providersView, saveProvider } from '../store/providers.mjs';
import { applySettings } from '../store/settings.mjs';

const logo = schoolLogo();

function lessonOf(state, id) {
  const found = state.lessons.find((l) => l.id === String(id).toLowerCase());
  if (!found) throw new HttpError(404, 'Правило не найдено');
  return found;
}

const lessonView = (l) => ({ ...l, created_at: new Date(l.created_at).toISOString() });

export function register(router, { state }) {
  router.get('/api/settings', () => json({ settings: state.settings, account: state.account }));

  router.put('/api/settings', async (ctx) =>
    json({ settings: applySettings(state.settings, await ctx.json()) }),
  );

  router.put('/api/settings/account', async (ctx) => {
    state.account = readAccount(await ctx.json(), state.account);
    return json(state.account);
  });

  router.post('/api/settings/account/test', () => json(testAccount(state.account)));

  router.get('/api/settings/ai-providers', () =>
    json({ providers: providersView(state.providers) }),
  );

  router.get('/api/settings/ai-providers/:provider/models', (ctx) => {
    const provider = providerOf(ctx.params.provider);
    if (state.providers[provider].key === null)
      throw new HttpError(422, 'Сначала сохраните ключ поставщика');
    return json({ models: catalog(provider) });
  });

  router.put('/api/settings/ai-providers', async (ctx) =>
    json({ providers: saveProvider(state.providers, await ctx.json()) }),
  );

  router.get('/api/calendar', () => json(state.caldav));

  router.put('/api/calendar', async (ctx) => {
    state.caldav = saveConnection(state.caldav, await ctx.json());
    return json(state.caldav);
  });

  router.post('/api/calendar/test', () => json(testConnection(state.caldav)));

  router.get('/api/settings/signature-logo', () => file(logo, 'image/png', 'logo.png', 'inline'));

  router.get('/api/lessons', () =>
    json([...state.lessons].sort((a, b) => b.created_at - a.created_at).map(lessonView)),
  );

  router.post('/api/lessons', async (ctx) => {
    const rule = text(await ctx.json(), 'rule', { required: true, max: 1000 }).trim();
    const made = { ...lesson(rule, '', ctx.now), context: null };
    state.lessons.push(made);
    return json(lessonView(made), 201);
  });

  router.post('/api/lessons/:id/active', async (ctx) => {
    const found = lessonOf(state, ctx.params.id);
    found.active = flag(await ctx.json(), 'active');
    return json(lessonView(found));
  });

  router.delete('/api/lessons/:id', (ctx) => {
    const found = lessonOf(state, ctx.params.id);
    state.lessons.splice(state.lessons.indexOf(found), 1);
    return noContent();
  });
}
