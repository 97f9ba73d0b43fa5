import { useCallback, useEffect, useState } from 'react';
import { Alert } from '@/frame/components/Alert';
import { useI18n } from '../../i18n/useI18n';
import { errorMessage } from '@/lib/errorMessage';
import {
  fetchProviderCatalog,
  fetchProviders,
  saveProvider,
  type CatalogModel,
  type Provider,
  type ProviderName,
} from '@/api/resources/settings';
import { MAX_SELECTED } from './externalModels';
import { ProviderBlock } from './ProviderBlock';
import { SettingsCard } from './SettingsCard';

export function ExternalModelsCard() {
  const { t } = useI18n();
  const [providers, setProviders] = useState<Provider[]>([]);
  const [selected, setSelected] = useState<Record<string, string[]>>({});
  const [catalogs, setCatalogs] = useState<Record<string, CatalogModel[] | 'loading'>>({});
  const [error, setError] = useState<string | null>(null);
  const [success, setSuccess] = useState<string | null>(null);
  const [saving, setSaving] = useState<string | null>(null);

  const fetchCatalog = useCallback((provider: ProviderName) => {
    setCatalogs((current) => ({ ...current, [provider]: 'loading' }));
    fetchProviderCatalog(provider)
      .then((models) => setCatalogs((current) => ({ ...current, [provider]: models })))
      .catch((failure: unknown) => {
        setError(errorMessage(failure));
        setCatalogs((current) => ({ ...current, [provider]: [] }));
      });
  }, []);

  useEffect(() => {
    fetchProviders()
      .then((list) => {
        setProviders(list);
        setSelected(Object.fromEntries(list.map((p) => [p.provider, p.models])));
        list.filter((p) => p.has_key).forEach((p) => fetchCatalog(p.provider));
      })
      .catch((failure: unknown) => setError(errorMessage(failure)));
  }, [fetchCatalog]);

  const total = Object.values(selected).reduce((sum, list) => sum + list.length, 0);

  const save = async (provider: Provider, key: string | null, removeKey: boolean) => {
    setSaving(provider.provider);
    setError(null);
    setSuccess(null);
    try {
      const models = selected[provider.provider] ?? [];
      const list = await saveProvider(
        removeKey
          ? { provider: provider.provider, api_key: '', models }
          : key === null
            ? { provider: provider.provider, models }
            : { provider: provider.provider, api_key: key, models },
      );
      setProviders(list);
      const now = list.find((p) => p.provider === provider.provider);
      setSuccess(
        `${provider.title}${t(removeKey ? ': ключ удалён' : ': ключ и модели сохранены')}`,
      );
      if (removeKey) {
        setCatalogs(({ [provider.provider]: _dropped, ...rest }) => rest);
      } else if (now?.has_key) {
        fetchCatalog(provider.provider);
      }
      return true;
    } catch (failure) {
      setError(errorMessage(failure));
      return false;
    } finally {
      setSaving(null);
    }
  };

  return (
    <SettingsCard
      title="Сильные модели для чата"
      subtitle="До трёх моделей из двух каталогов: они появятся в выборе модели в чате"
      aside={
        <span className="badge" aria-label={t('Выбрано моделей')}>
          {total} / {MAX_SELECTED}
        </span>
      }
    >
      <Alert kind="warning">
        {t(
          'Ключ хранится на сервере в зашифрованном виде. Внешняя модель получает только сообщения выбранного чата и приложенные здесь файлы — без доступа к почте, календарю и задачам.',
        )}
      </Alert>
      {error ? <Alert kind="error">{t(error)}</Alert> : null}
      {success ? <Alert kind="success">{success}</Alert> : null}
      <div className="settings-providers">
        {providers.map((provider) => (
          <ProviderBlock
            key={provider.provider}
            provider={provider}
            selected={selected[provider.provider] ?? []}
            catalog={catalogs[provider.provider]}
            full={total >= MAX_SELECTED}
            saving={saving === provider.provider}
            onSelect={(models) =>
              setSelected((current) => ({ ...current, [provider.provider]: models }))
            }
            onSave={(key) => save(provider, key, false)}
            onRemoveKey={() => save(provider, null, true)}
          />
        ))}
      </div>
    </SettingsCard>
  );
}
