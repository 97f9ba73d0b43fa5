// Which models a conversation may choose, how the choice is grouped, and when it leaves the
// user's server.
import { providerOf, type Model } from '@/api/resources/models';
import { t } from '@/i18n/translate';

export interface ModelGroup {
  provider: string;
  /** The group's heading in the current language. */
  label: string;
  models: Model[];
}

const BRANDS: Record<string, string> = { openrouter: 'OpenRouter', polza: 'Polza.ai' };
const PROVIDER_ORDER = ['local', 'openrouter', 'polza'];

/** "На этом Mac" for local models, else the provider's brand name and " · облако". */
export function providerLabel(provider: string): string {
  if (provider === 'local') return t('На этом Mac');
  return `${BRANDS[provider] ?? provider}${t(' · облако')}`;
}

/** Whether a session's model runs outside the user's server (no model counts as local). */
export const isCloudModel = (model: string | null, models: Model[]) =>
  model !== null && model !== '' && providerOf(model, models) !== 'local';

/**
 * The select's groups: every model in chat mode, only local ones in other modes; the
 * session's own model stays selectable even when the list lacks it.
 */
export function modelGroups(models: Model[], mode: string, current: string | null): ModelGroup[] {
  const usable = models.filter((m) => mode === 'chat' || m.provider === 'local');
  if (current && !usable.some((m) => m.name === current)) {
    const provider = providerOf(current, models);
    const at = current.indexOf('::');
    usable.push({
      name: current,
      display_name: at > 0 ? current.slice(at + 2) : current,
      provider,
    });
  }
  const providers = [...new Set(usable.map((m) => m.provider))].sort((a, b) => {
    const rank = (p: string) =>
      PROVIDER_ORDER.includes(p) ? PROVIDER_ORDER.indexOf(p) : PROVIDER_ORDER.length;
    return rank(a) - rank(b);
  });
  return providers.map((provider) => ({
    provider,
    label: providerLabel(provider),
    models: usable.filter((m) => m.provider === provider),
  }));
}
