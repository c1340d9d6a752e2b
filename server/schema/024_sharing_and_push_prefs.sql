-- Sharing settings are three profile columns the owner writes; push
-- preferences change one category at a time through set_push_pref.
alter table public.profiles add constraint profiles_share_mode check (share_mode in ('free', 'full'));

-- A change of sharing touches the user's friendships, so that the friends'
-- live channels tell their apps to read the friend again.
create function public.announce_sharing_change() returns trigger
language plpgsql security definer set search_path = '' as $$
begin
  if (new.share_mode, new.paused, new.same_class_alert) is distinct from (old.share_mode, old.paused, old.same_class_alert) then
    update public.friendships f set updated_at = now()
     where f.status = 'accepted' and new.id in (f.requester_id, f.addressee_id);
  end if;
  return null;
end
$$;
revoke execute on function public.announce_sharing_change() from public, anon, authenticated;

create trigger announce_sharing_change after update of share_mode, paused, same_class_alert on public.profiles
  for each row execute function public.announce_sharing_change();

-- The categories a user can switch off; a missing key means on.
create function public.set_push_pref(p_category text, p_enabled boolean) returns void
language plpgsql volatile security definer set search_path = '' as $$
declare
  caller uuid := public.signed_in_user();
begin
  if p_category is null or p_category not in ('friend_request', 'friend_accepted', 'meetup_invite',
                                              'meetup_response', 'chat', 'class_change') then
    raise exception 'Unknown push category "%"', p_category using errcode = '22023';
  end if;
  if p_enabled is null then
    raise exception 'p_enabled must be true or false' using errcode = '22023';
  end if;
  update public.profiles set push_prefs = push_prefs || jsonb_build_object(p_category, p_enabled)
   where id = caller;
end
$$;
revoke execute on function public.set_push_pref(text, boolean) from public, anon;
grant execute on function public.set_push_pref(text, boolean) to authenticated;
